// Keeping the settings controls and the engine in step, in both directions.

#include "kit/Controls.h"
#include "kit/ImageBox.h"
#include "kit/NumberFormat.h"
#include "kit/RadioGroup.h"
#include "windows/MainWindow.h"
#include "windows/SettingsBinding.h"

#include "engine/Kinds.h"
#include "engine/SettingLimits.h"
#include "engine/SettingRules.h"

namespace dotforge {

namespace {

const int kTexturedItem = KindRule(TStereoGramType::sgtTextured).windowItem;
const int kTexturedOversamplingItem =
    TSettingsBinding::kTexturedOversampling - limits::kOversampling.low;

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
        RadioGroup4->SetItemIndex(kTexturedOversamplingItem);
    LastKind = RadioGroup1->ItemIndex();
    ReadControls();
    ShowSettings();
}

void TForm1::ReadControls() {
    try {
        ApplySettings(Stereogram1, binding_->Read());
    } catch (...) {
        // A value the engine cannot derive a geometry from is no reason for a message either:
        // the writers before it have taken effect, and "Generar" reports the error.
    }
}

// Each selection or position that changes runs its control's handler at once, which reads every
// control into the engine and shows the settings again, nested, before the next step here reads
// the engine.
void TForm1::ShowSettings() {
    binding_->Show(Stereogram1);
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
