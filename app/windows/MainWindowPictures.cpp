// Loading the depth picture and the texture, and running the engine from "Generar".

#include "kit/Controls.h"
#include "kit/FileDialogs.h"
#include "kit/FilePath.h"
#include "kit/Gauge.h"
#include "kit/ImageBox.h"
#include "kit/RadioGroup.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"

#include "picturefiles/PictureFiles.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <vector>

namespace dotforge {

namespace {

// The classic entry comes first; the second also offers the PNG files the samples come as.
const QString kPictureFilter =
    QStringLiteral("Image files (*.BMP,*.JPG)|*.BMP;*.JPG|"
                   "All pictures (*.BMP,*.JPG,*.JPEG,*.PNG)|*.BMP;*.JPG;*.JPEG;*.PNG");
// The entry that shows every picture we read: the bundled samples are all PNGs, and a dialog
// that opens on an apparently empty samples folder leaves a new user stuck.
constexpr int kAllPicturesFilterIndex = 2;

// Disables the given controls while a run is in progress, so that no setting or picture changes
// under it, and gives them back, with the keyboard focus, on every way out of the run.
class TControlsLockedDuringRun {
  public:
    TControlsLockedDuringRun(QWidget& window, std::initializer_list<QWidget*> controls)
        : window_(&window), focus_(window.focusWidget()) {
        // Parked on the window itself: a disabled control would pass the focus down the tab
        // chain to the close button, where a stray key press would end the program.
        if (focus_) window.setFocus(Qt::OtherFocusReason);
        for (QWidget* control : controls) {
            if (!control->isEnabled()) continue;
            control->setEnabled(false);
            locked_.emplace_back(control);
        }
    }
    ~TControlsLockedDuringRun() {
        for (const QPointer<QWidget>& control : locked_)
            if (control) control->setEnabled(true);
        if (window_ && focus_ && focus_->isEnabled() && window_->focusWidget() == window_)
            focus_->setFocus(Qt::OtherFocusReason);
    }
    TControlsLockedDuringRun(const TControlsLockedDuringRun&) = delete;
    TControlsLockedDuringRun& operator=(const TControlsLockedDuringRun&) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
    std::vector<QPointer<QWidget>> locked_;
};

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
    Image.SetPicture(loaded);
}

void TForm1::PickPicture(TImage& Image) {
    OpenDialog1->SetFilter(kPictureFilter);
    OpenDialog1->SetFilterIndex(kAllPicturesFilterIndex);
    if (OpenDialog1->Execute(this)) LoadImage(Image, OpenDialog1->FileName());
}

// A cancelled dialog still hands the box's picture to the engine and shows the settings.
void TForm1::Image2Click() {
    PickPicture(*Image2);
    Stereogram1.SetDepthMap(Image2->Picture());
    ShowSettings();
}

void TForm1::Image3Click() {
    PickPicture(*Image3);
    Stereogram1.SetMaskMap(Image3->Picture());
    ShowSettings();
}

void TForm1::Button1Click() {
    // Only reachable from code while a run is in progress, since the button is disabled then;
    // showing the unfinished result of the interrupted run would help nobody.
    if (Stereogram1.Running()) return;
    Gauge1->SetProgress(0);
    {
        const TControlsLockedDuringRun locked(
            *this, {RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4, TrackBar1, Edit1, Edit2,
                    Edit3, Edit4, Edit5, Edit6, Edit7, Image2, Image3, Button1});
        QCoreApplication::processEvents();
        // A close that was waiting among those messages has taken the window away: a run, or
        // its complaint about missing pictures, would come after the window is gone.
        if (closing_) return;
        Stereogram1.Generate();
    }
    if (!Form2) return;
    Form2->SetOuterSize(Stereogram1.Width() + 10, Stereogram1.Height() + 30);
    Form2->Image1->SetPicture(Stereogram1.ResultPicture());
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

// The gauge moves in steps of more than 3 percent, which is all the eye needs and spares the
// repaints; at the end of a run it may therefore stay a few percent short of 100.
void TForm1::Stereogram1Generate(TStereogram& Sender) {
    if (Sender.Progress() - Gauge1->Progress() > 3) Gauge1->SetProgress(Sender.Progress());
}

} // namespace dotforge
