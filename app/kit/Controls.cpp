#include "kit/Controls.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

namespace dotforge {

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
// The narrowest a label's font may be squeezed to fit: beyond that the text is clipped.
constexpr int kMinStretch = 85;

} // namespace

TLabel::TLabel(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

bool TLabel::OverstrikesBold() const {
    return font().bold() && !QFontDatabase::isScalable(QFontInfo(font()).family());
}

QFont TLabel::FittedFont() const {
    QFont fitted = font();
    if (OverstrikesBold()) fitted.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const int natural = QFontMetrics(fitted).horizontalAdvance(caption_);
    if (natural <= width() || natural == 0) return fitted;
    for (int stretch = 99; stretch >= kMinStretch; --stretch) {
        fitted.setStretch(stretch);
        if (QFontMetrics(fitted).horizontalAdvance(caption_) <= width()) break;
    }
    return fitted;
}

void TLabel::changeEvent(QEvent* event) {
    // A disabled widget still stands in front of its siblings and would pass a press up to the
    // window rather than down to the skin beneath it.
    if (event->type() == QEvent::EnabledChange)
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    QWidget::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!transparent_) painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(FittedFont());
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
        painter.drawText(rect(), kTextFlags, caption_);
        if (OverstrikesBold()) painter.drawText(rect().translated(1, 0), kTextFlags, caption_);
        return;
    }
    painter.setPen(palette().color(QPalette::Active, QPalette::Light));
    painter.drawText(rect().translated(1, 1), kTextFlags, caption_);
    painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
    painter.drawText(rect(), kTextFlags, caption_);
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    click_.Press(*event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (click_.Release(*this, *event)) emit Click();
}

TEdit::TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) emit Exit();
}

TTrackBar::TTrackBar(int min, int max, int position, QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
    setRange(min, max);
    setValue(position);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        movementPending_ = false;
        emit Change();
    });
    // A user's movement is announced before the new position is applied; when it changes
    // nothing, no valueChanged follows, so the movement is reported once the input event is done.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { movementPending_ = true; });
}

bool TTrackBar::event(QEvent* event) {
    const bool handled = QSlider::event(event);
    if (movementPending_) {
        movementPending_ = false;
        emit Change();
    }
    return handled;
}

} // namespace dotforge
