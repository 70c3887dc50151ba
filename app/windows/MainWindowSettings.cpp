// Keeping the settings controls and the engine in step, in both directions.

#include "kit/Controls.h"
#include "kit/ImageBox.h"
#include "kit/NumberFormat.h"
#include "kit/RadioGroup.h"
#include "windows/MainWindow.h"

#include "engine/Kinds.h"
#include "engine/SettingRules.h"

namespace dotforge {

namespace {

// The kind group lists the kinds in another order than the engine numbers them: the kind table's
// window items.
TStereoGramType KindOfItem(int item) {
    for (const TKindRule& kind : KindRules())
        if (kind.windowItem == item) return kind.type;
    return TStereoGramType::sgtFastRandomDot;
}
const int kTexturedItem = KindRule(TStereoGramType::sgtTextured).windowItem;
constexpr int kOversampling4Item = 3;

int ItemOfKind(TStereoGramType kind) {
    return KindRule(kind).windowItem;
}

// Only a changed text is written, so that a field the user is in keeps its cursor and selection
// when another field's change puts the same value back.
void ShowText(TEdit& edit, const QString& text) {
    if (edit.text() != text) edit.setText(text);
}

} // namespace

void TForm1::FormShow() {
    LastKind = -1;
    ShowSettings();
}

void TForm1::Zmena() {
    const int kind = RadioGroup1->ItemIndex();
    // Textured stereograms need oversampling to look smooth, so coming to "Texturado" from
    // another kind suggests 4; the user may choose another afterwards. Selecting it runs Zmena
    // again, nested, when it changes the selection.
    if (LastKind != kTexturedItem && kind == kTexturedItem)
        RadioGroup4->SetItemIndex(kOversampling4Item);
    LastKind = RadioGroup1->ItemIndex();
    ReadControls();
    ShowSettings();
}

void TForm1::ReadControls() {
    TSettingValues values;
    if (const int item = RadioGroup1->ItemIndex(); item >= 0) values.StereoType = KindOfItem(item);
    values.Blur = BlurTypeFromOrdinal(RadioGroup2->ItemIndex());
    values.DotIntensity = TrackBar1->Position();
    values.RandomDotColor = RandomDotColorTypeFromOrdinal(RadioGroup3->ItemIndex());
    values.Oversampling = RadioGroup4->ItemIndex() + 1;
    try {
        // A half-typed or mistyped number is no reason for a message: the fields before it take
        // effect, and ShowSettings puts the engine's values back into the distance fields.
        if (!Edit1->text().isEmpty()) values.ObservDistance = StrToFloat(Edit1->text());
        if (!Edit2->text().isEmpty()) values.Max3Ddepth = StrToFloat(Edit2->text());
        if (!Edit3->text().isEmpty()) values.Min3Ddepth = StrToFloat(Edit3->text());
        if (!Edit5->text().isEmpty()) values.DPI = StrToInt(Edit5->text());
        if (!Edit7->text().isEmpty()) values.Height = StrToInt(Edit7->text());
        if (!Edit6->text().isEmpty()) values.Width = StrToInt(Edit6->text());
    } catch (...) {
    }
    try {
        ApplySettings(Stereogram1, values);
    } catch (...) {
        // Nor is a value the engine cannot derive a geometry from: the writers before it have
        // taken effect, and "Generar" reports the error.
    }
}

// Each selection or position that changes runs its control's handler at once, which reads every
// control into the engine and shows the settings again, nested, before the next step here reads
// the engine.
void TForm1::ShowSettings() {
    RadioGroup1->SetItemIndex(ItemOfKind(Stereogram1.StereoType()));
    RadioGroup2->SetItemIndex(Ordinal(Stereogram1.Blur()));
    TrackBar1->SetPosition(Stereogram1.DotIntensity());
    RadioGroup3->SetItemIndex(Ordinal(Stereogram1.RandomDotColor()));
    RadioGroup4->SetItemIndex(Stereogram1.Oversampling() - 1);
    ShowText(*Edit1, FloatToStr(Stereogram1.ObservDistance()));
    ShowText(*Edit2, FloatToStr(Stereogram1.Max3Ddepth()));
    ShowText(*Edit3, FloatToStr(Stereogram1.Min3Ddepth()));
    ShowText(*Edit4, QString::number(Stereogram1.Separation()));
    // DPI, width and height keep what the user typed even where the engine clamped it.
    Image2->SetPicture(Stereogram1.DepthMap());
    Image3->SetPicture(Stereogram1.MaskMap());
    SchedulePreview();
}

void TForm1::SetSepar() {
    // Not guarded: a bad number is reported, and the field keeps it for the user to correct.
    const int separation = StrToInt(Edit4->text());
    if (separation == Stereogram1.Separation()) return;
    Stereogram1.SetSeparation(separation);
    ShowSettings();
}

void TForm1::TrackBar1Change() {
    lbInten->SetCaption(QString::number(TrackBar1->Position()));
    Zmena();
}

} // namespace dotforge
