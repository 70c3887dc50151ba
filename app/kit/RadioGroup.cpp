#include "kit/RadioGroup.h"

#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace dotforge {

namespace {

constexpr int kInsetLeft = 8;
constexpr int kInsetHorizontal = 10;
constexpr int kInsetBottom = 5;
constexpr int kCaptionLeft = 8;
// The contrast that ordinary text needs to stay readable (WCAG's level AA).
constexpr double kReadableContrast = 4.5;

double RelativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The disabled text colour, darkened no further than it takes to read it on the background:
// greyed items should still look greyed.
QColor ReadableOn(const QColor& text, const QColor& background) {
    constexpr int kSteps = 32;
    QColor readable = text;
    for (int step = 1; step <= kSteps && Contrast(readable, background) < kReadableContrast;
         ++step) {
        const double keep = 1.0 - static_cast<double>(step) / kSteps;
        readable.setRgbF(static_cast<float>(text.redF() * keep),
                         static_cast<float>(text.greenF() * keep),
                         static_cast<float>(text.blueF() * keep));
    }
    return readable;
}

} // namespace

double Contrast(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QWidget(parent), caption_(caption), columns_(std::max(columns, 1)) {
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        connect(button, &QRadioButton::toggled, this,
                [this, i](bool checked) { ButtonToggled(i, checked); });
        buttons_.append(button);
    }
    ShowSelection();
    ArrangeButtons();
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_)
        items.append(button->text());
    return items;
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= buttons_.size()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    ShowSelection();
    emit Click();
}

void TRadioGroup::SetColor(const QColor& color) {
    QPalette colored = palette();
    colored.setColor(QPalette::Window, color);
    // While a run is in progress the groups are disabled; the style's grey all but vanishes on
    // the skin's yellows. The items inherit the palette, so their texts follow.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        colored.setColor(QPalette::Disabled, role,
                         ReadableOn(colored.color(QPalette::Disabled, role), color));
    setPalette(colored);
    setAutoFillBackground(true);
}

void TRadioGroup::ButtonToggled(int index, bool checked) {
    if (!checked || index == itemIndex_) return;
    itemIndex_ = index;
    ShowSelection();
    emit Click();
}

// Puts the buttons' checks and tab stops in line with itemIndex_, without echoing toggles.
void TRadioGroup::ShowSelection() {
    for (int i = 0; i < buttons_.size(); ++i) {
        QRadioButton* button = buttons_[i];
        const QSignalBlocker blocker(button);
        // An auto-exclusive button cannot be unchecked while it is the checked one.
        button->setAutoExclusive(false);
        button->setChecked(i == itemIndex_);
        button->setAutoExclusive(true);
        const int tabStop = itemIndex_ >= 0 ? itemIndex_ : 0;
        button->setFocusPolicy(i == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Items run down the columns, the first column filled first, evenly spaced below the caption.
void TRadioGroup::ArrangeButtons() {
    if (buttons_.isEmpty()) return;
    const int rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
    const int textHeight = fontMetrics().height();
    const int usable = height() - textHeight - kInsetBottom;
    const int rowHeight = std::max(usable / rows, 1);
    const int top = textHeight + 1 + (usable % rows) / 2;
    const int columnWidth = std::max((width() - kInsetHorizontal) / columns_, 1);
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(kInsetLeft + (i / rows) * columnWidth,
                                 top + (i % rows) * rowHeight, columnWidth, rowHeight);
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int frameTop = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, frameTop, -1, -1);
    // An etched frame: a shadow line with a highlight line just inside and below it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    const QRect captionRect(kCaptionLeft, 0, metrics.horizontalAdvance(caption_), metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) ArrangeButtons();
}

} // namespace dotforge
