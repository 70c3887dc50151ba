// Loading the depth picture and the texture, and running the engine from "Generar".

#include "kit/Controls.h"
#include "kit/ControlsLock.h"
#include "kit/CoolForm.h"
#include "kit/FileDialogs.h"
#include "kit/FilePath.h"
#include "kit/Gauge.h"
#include "kit/ImageBox.h"
#include "kit/RadioGroup.h"
#include "kit/WindowGeometry.h"
#include "windows/GenerationRun.h"
#include "windows/MainWindow.h"
#include "windows/PictureFilters.h"
#include "windows/ResultWindow.h"
#include "windows/SceneDepth.h"
#include "windows/TurnableDepth.h"

#include "picturefiles/PictureFiles.h"
#include "reveal/Reveal.h"

#include <QPushButton>

#include <cstdio>
#include <utility>

namespace dotforge {

namespace {

const QString kPictureFilter = OpenPictureFilter();
// The depth box also takes models, which become a depth picture.
const QString kDepthFilter = kPictureFilter + QLatin1Char('|') + ModelFilter();
// The entry that shows every picture we read: the bundled samples are all PNGs, and a dialog
// that opens on an apparently empty samples folder leaves a new user stuck.
constexpr int kAllPicturesFilterIndex = 2;

} // namespace

void TForm1::LoadImage(TImage& Image, const QString& FileName) {
    TPicture loaded;
    try {
        loaded = LoadPictureFile(FilePath(FileName));
    } catch (const EInvalidGraphic& error) {
        // Not a picture we read: the box keeps its picture and the window says nothing. The
        // reason still helps whoever runs the program from a terminal.
        std::fprintf(stderr, "dotforge: %s is not a picture we read: %s\n", qPrintable(FileName),
                     error.Reason().empty() ? error.what() : error.Reason().c_str());
        return;
    }
    // An empty file, or one whose header declares no pixels, holds nothing to show: replacing
    // the box's picture with it would only lose what the user had loaded.
    if (!loaded.HasBitmap()) {
        std::fprintf(stderr, "dotforge: %s holds no picture\n", qPrintable(FileName));
        return;
    }
    Image.SetPicture(loaded);
}

std::optional<QString> TForm1::PickFile(const QString& filter) {
    OpenDialog1->SetFilter(filter);
    OpenDialog1->SetFilterIndex(kAllPicturesFilterIndex);
    if (!OpenDialog1->Execute(this)) return std::nullopt;
    return OpenDialog1->FileName();
}

void TForm1::Image2Click() {
    OpenFile(*Image2, PickFile(kDepthFilter));
}

void TForm1::Image3Click() {
    OpenFile(*Image3, PickFile(kPictureFilter));
}

void TForm1::DropFile(TImage& Image, const QString& FileName) {
    OpenFile(Image, FileName);
}

// A cancelled dialog still hands the box's picture to the engine and shows the settings. A model
// arrives later, through MakeDepth; until then the depth box keeps what it shows.
void TForm1::OpenFile(TImage& Image, const std::optional<QString>& FileName) {
    const bool depth = &Image == Image2;
    if (FileName) {
        if (depth && IsModelFile(*FileName)) {
            StartModel(*FileName);
        } else {
            const TBitmap* before = Image.Picture().Bitmap();
            LoadImage(Image, *FileName);
            // A picture in place of the model's or text's: there is none to turn any more.
            if (depth && Image.Picture().Bitmap() != before) {
                turnableDepth_->Forget();
                UpdateMenuItems();
            }
        }
    }
    if (depth)
        Stereogram1.SetDepthMap(Image2->Picture());
    else
        Stereogram1.SetMaskMap(Image3->Picture());
    ShowSettings();
}

bool TForm1::Running() const {
    return busy_.Run() == TBusyState::TRun::Generating ||
           busy_.Run() == TBusyState::TRun::Previewing;
}

void TForm1::Button1Click() {
    // A preview run gives way to the run asked for.
    StopPreviewRun();
    // Only reachable from code while a run is in progress, since the button is disabled then; a
    // second run would only take the gauge from the first. Once the window has closed, a run, or
    // its complaint about missing pictures, would come after the window is gone.
    if (!busy_.MayStart(TBusyState::TRun::Generating)) return;
    busy_.Start(TBusyState::TRun::Generating);
    Gauge1->SetProgress(0);
    lockedDuringRun_ = LockSettings();
    // Taken once the lock has moved the focus, so that the field being left has been read.
    UpdateMenuItems();
    runSettings_ = Stereogram1.Settings();
    Generation->Start(runSettings_);
}

// No setting or picture changes under a run, although it works on a copy: what the result
// window shows must be what the controls show.
std::unique_ptr<TControlsLock> TForm1::LockSettings() {
    return std::make_unique<TControlsLock>(
        *this, std::initializer_list<QWidget*>{RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4,
                                               TrackBar1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6,
                                               Edit7, Image2, Image3, Button1});
}

// The gauge moves in steps of more than 3 percent, which is all the eye needs and spares the
// repaints; at the end of a run it may therefore stay a few percent short of 100.
void TForm1::RunProgress(int Progress) {
    if (Progress - Gauge1->Progress() > 3) Gauge1->SetProgress(Progress);
}

// The controls come back first, so that an error box does not sit over a locked window.
void TForm1::RunEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error) {
    previewRun_ = busy_.EndRun() == TBusyState::TRun::Previewing;
    lockedDuringRun_.reset();
    UpdateMenuItems();
    const bool previewNext = std::exchange(previewAfterRun_, false);
    if (Error) std::rethrow_exception(Error);
    if (Result) ShowResult(*Result);
    if (previewNext) PreviewDue();
}

void TForm1::ShowResult(const TPicture& Result) {
    if (!Form2) return;
    // The run's size and DPI, not the settings': a preview's settings may have moved on since.
    Form2->SetOuterSize(Result.Width() + 10, Result.Height() + 30);
    Form2->SetRevealRequest(reveal::RevealRequestFor(runSettings_));
    Form2->SetResult(WithGuidesIfAsked(Result), runSettings_.DPI);
    if (!previewRun_) {
        Form2->show();
        Form2->raise();
        Form2->activateWindow();
        return;
    }
    ShowPreviewResult();
}

std::vector<QRect> TForm1::ControlFrames() const {
    std::vector<QRect> frames;
    for (const QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The skin is the window's empty part; the fields placed off the window are not shown.
        const QRect shown = control->geometry().intersected(rect());
        if (control != CoolForm1 && control->isVisible() && !shown.isEmpty())
            frames.emplace_back(mapToGlobal(shown.topLeft()), shown.size());
    }
    return frames;
}

} // namespace dotforge
