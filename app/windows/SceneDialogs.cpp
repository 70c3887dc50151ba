/*
 * Holds the dialogs that ask for 3D text, the turn of a model and the settings of an animation.
 * Their constructors fill the widgets from earlier values, and Request or View reads the widgets
 * back when called; neither checks whether the dialog was accepted, so that is for the caller to
 * do. The font travels as one string, a family with an optional bold mark, which FontPattern
 * writes and FamilyOfPattern reads, so the two must agree on the escaping.
 */
#include "windows/SceneDialogs.h"

#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace dotforge {

namespace {

constexpr const char* kBoldSuffix = ":bold";

// Adds the row of buttons last in the form and returns it, so that a dialog can reach its OK
// button, as TTextDialog does to disable it.
QDialogButtonBox* AddButtons(QDialog& dialog, QFormLayout& form) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form.addRow(buttons);
    return buttons;
}

// A full turn either way: turning by more is turning by less.
QDoubleSpinBox* AngleBox(QDialog& dialog, const char* name, double degrees) {
    auto* box = new QDoubleSpinBox(&dialog);
    box->setObjectName(QString::fromLatin1(name));
    // Range and decimals come before the value because the box clamps and rounds what it is given:
    // under its default range, which starts at 0, an angle of -30 would turn into 0.
    box->setRange(-360, 360);
    box->setDecimals(1);
    box->setSingleStep(5);
    box->setSuffix(QStringLiteral(" °"));
    box->setValue(degrees);
    return box;
}

// Several turns over one animation are allowed: a short spin repeated.
constexpr double kMaxTurn = 3600;

} // namespace

std::string FontPattern(const QString& family, bool bold) {
    std::string pattern;
    for (const char c : family.toStdString()) {
        // These characters get a backslash so that they count as part of the name. A family "A-B"
        // in bold becomes "A\-B:bold", where the one bare colon starts the mark. Going byte by
        // byte does not harm UTF-8, since bytes of longer characters never equal these ASCII ones.
        if (c == '\\' || c == '-' || c == ':' || c == ',' || c == '=') pattern += '\\';
        pattern += c;
    }
    return bold ? pattern + kBoldSuffix : pattern;
}

QString FamilyOfPattern(const std::string& pattern) {
    std::string family;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A backslash gives way to the character after it, taken as it is, so "A\-B:bold" reads
        // back as "A-B". A lone backslash at the end has nothing to escape and stays in the name.
        if (pattern[i] == '\\' && i + 1 < pattern.size()) {
            family += pattern[++i];
            continue;
        }
        // A bare colon ends the family; one that was escaped has already been taken above.
        if (pattern[i] == ':') break;
        family += pattern[i];
    }
    return QString::fromStdString(family);
}

TTextDialog::TTextDialog(const TTextRequest& last, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TextDialog"));
    setWindowTitle(QStringLiteral("Texto 3D"));
    auto* form = new QFormLayout(this);

    TextEdit = new QPlainTextEdit(QString::fromStdString(last.text), this);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    // Tab moves on to the next field instead of going into the text.
    TextEdit->setTabChangesFocus(true);
    TextEdit->setFixedHeight(TextEdit->fontMetrics().lineSpacing() * 4);
    form->addRow(QStringLiteral("Texto:"), TextEdit);

    FontBox = new QFontComboBox(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontBox->setFontFilters(QFontComboBox::ScalableFonts);
    FontBox->setCurrentFont(QFont(FamilyOfPattern(last.style.fontPattern)));
    form->addRow(QStringLiteral("Fuente:"), FontBox);
    BoldBox = new QCheckBox(QStringLiteral("Negrita"), this);
    BoldBox->setObjectName(QStringLiteral("BoldBox"));
    // The mark counts only at the very end, where FontPattern puts it; a pattern with something
    // after it leaves the box unchecked.
    BoldBox->setChecked(last.style.fontPattern.ends_with(kBoldSuffix));
    form->addRow(QString(), BoldBox);

    auto* profile = new QHBoxLayout;
    // Radio buttons with the same parent exclude each other, so checking one below is enough, and
    // Request needs to ask only this one.
    RoundButton = new QRadioButton(QStringLiteral("Redondeado"), this);
    RoundButton->setObjectName(QStringLiteral("RoundButton"));
    FlatButton = new QRadioButton(QStringLiteral("Plano"), this);
    FlatButton->setObjectName(QStringLiteral("FlatButton"));
    (last.style.profile == scene::TTextProfile::Round ? RoundButton : FlatButton)->setChecked(true);
    profile->addWidget(RoundButton);
    profile->addWidget(FlatButton);
    form->addRow(QStringLiteral("Relieve:"), profile);

    QPushButton* ok = AddButtons(*this, *form)->button(QDialogButtonBox::Ok);
    const auto offerOk = [this, ok] {
        // Text of nothing but spaces and line breaks does not enable OK. The trimming is for this
        // test alone; Request returns the text as typed.
        ok->setEnabled(!TextEdit->toPlainText().trimmed().isEmpty());
    };
    connect(TextEdit, &QPlainTextEdit::textChanged, this, offerOk);
    // The starting text was set before the connection, so the first check has to be made by hand.
    offerOk();
}

TTextRequest TTextDialog::Request() const {
    TTextRequest request;
    request.text = TextEdit->toPlainText().toStdString();
    request.style.fontPattern = FontPattern(FontBox->currentFont().family(), BoldBox->isChecked());
    request.style.profile =
        RoundButton->isChecked() ? scene::TTextProfile::Round : scene::TTextProfile::Flat;
    return request;
}

TTurnDialog::TTurnDialog(const scene::TModelView& view, QWidget* parent)
    : QDialog(parent), view_(view) {
    setObjectName(QStringLiteral("TurnDialog"));
    setWindowTitle(QStringLiteral("Girar modelo"));
    auto* form = new QFormLayout(this);
    YawBox = AngleBox(*this, "YawBox", view.yaw);
    PitchBox = AngleBox(*this, "PitchBox", view.pitch);
    RollBox = AngleBox(*this, "RollBox", view.roll);
    form->addRow(QStringLiteral("Giro (vertical):"), YawBox);
    form->addRow(QStringLiteral("Inclinación (horizontal):"), PitchBox);
    form->addRow(QStringLiteral("Balanceo (visual):"), RollBox);
    AddButtons(*this, *form);
}

scene::TModelView TTurnDialog::View() const {
    // Starts from the view given to the constructor, so whatever it holds besides the three angles
    // comes back unchanged.
    scene::TModelView view = view_;
    // The boxes keep one decimal, so an angle of 12.34 comes back as 12.3 even if the user never
    // touched it.
    view.yaw = YawBox->value();
    view.pitch = PitchBox->value();
    view.roll = RollBox->value();
    return view;
}

TAnimationDialog::TAnimationDialog(const TAnimationRequest& last, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AnimationDialog"));
    setWindowTitle(QStringLiteral("Animación"));
    auto* form = new QFormLayout(this);
    FramesBox = new QSpinBox(this);
    FramesBox->setObjectName(QStringLiteral("FramesBox"));
    // Set before the value, so an earlier request outside the limits is brought to the nearest
    // one.
    FramesBox->setRange(1, animation::kMaxFrames);
    FramesBox->setValue(last.frames);
    TurnBox = new QDoubleSpinBox(this);
    TurnBox->setObjectName(QStringLiteral("TurnBox"));
    TurnBox->setRange(-kMaxTurn, kMaxTurn);
    TurnBox->setDecimals(1);
    TurnBox->setSingleStep(15);
    TurnBox->setSuffix(QStringLiteral(" °"));
    TurnBox->setValue(last.turn);
    FpsBox = new QDoubleSpinBox(this);
    FpsBox->setObjectName(QStringLiteral("FpsBox"));
    FpsBox->setRange(animation::kMinFps, animation::kMaxFps);
    // Two decimals are kept, so a rate of 23.976 is shown and returned as 23.98.
    FpsBox->setDecimals(2);
    FpsBox->setValue(last.fps);
    form->addRow(QStringLiteral("Cuadros:"), FramesBox);
    form->addRow(QStringLiteral("Giro:"), TurnBox);
    form->addRow(QStringLiteral("Cuadros por segundo:"), FpsBox);
    AddButtons(*this, *form);
}

TAnimationRequest TAnimationDialog::Request() const {
    // Filled by position: the values must stay in the order of the fields of TAnimationRequest.
    return {FramesBox->value(), TurnBox->value(), FpsBox->value()};
}

} // namespace dotforge
