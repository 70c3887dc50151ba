// "Animación...": the model or text in the depth box turning, rendered with the window's settings
// into an animation file, then played in the result window.

#include "kit/ControlsLock.h"
#include "kit/FileDialogs.h"
#include "kit/FilePath.h"
#include "kit/Gauge.h"
#include "windows/AnimationMaking.h"
#include "windows/GenerationRun.h"
#include "windows/LivePreview.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"
#include "windows/TurnableDepth.h"

#include "reveal/Reveal.h"

#include <QAction>

namespace dotforge {

namespace {

const QString kAnimationFilter = QStringLiteral(
    "Animación WebP (*.webp)|*.webp|Animación GIF (*.gif)|*.gif|Vídeo MP4 (*.mp4)|*.mp4");

} // namespace

bool TForm1::Animating() const {
    return busy_.Run() == TBusyState::TRun::Animating;
}

void TForm1::Animation1Click() {
    if (!turnableDepth_->Turnable()) return;
    TAnimationDialog dialog(lastAnimation_, this);
    if (!RunDialog(dialog)) return;
    lastAnimation_ = dialog.Request();
    SaveDialog1->SetFileName(QString());
    SaveDialog1->SetDefaultExt(QStringLiteral("webp"));
    SaveDialog1->SetFilter(kAnimationFilter);
    if (!SaveDialog1->Execute(this)) return;
    // A preview run gives way, as it does to Generar. The dialogs may have run long enough for
    // something else to take the settings.
    StopPreviewRun();
    if (!busy_.MayStart(TBusyState::TRun::Animating)) return;

    TAnimationJob job;
    job.model = turnableDepth_->Model();
    job.view = turnableDepth_->View();
    job.text = turnableDepth_->Text().value_or(TTextRequest{});
    job.settings = Stereogram1.Settings();
    job.guides = Guides1->isChecked();
    job.request = lastAnimation_;
    job.file = FilePath(SaveDialog1->FileName());
    preview_->Stop();
    busy_.Start(TBusyState::TRun::Animating);
    Gauge1->SetProgress(0);
    lockedDuringRun_ = LockSettings();
    runSettings_ = job.settings;
    AnimationMaking->Start(std::move(job));
    UpdateMenuItems();
}

void TForm1::AnimationEnded(const std::optional<TPicture>& Result,
                            const std::exception_ptr& Error) {
    busy_.EndRun();
    lockedDuringRun_.reset();
    UpdateMenuItems();
    if (Error) std::rethrow_exception(Error);
    if (!Result || !Form2) return;
    const TPlayedFrames& played = AnimationMaking->Played();
    Form2->SetOuterSize(Stereogram1.Width() + 10, Stereogram1.Height() + 30);
    Form2->SetRevealRequest(reveal::RevealRequestFor(runSettings_));
    Form2->SetAnimation(played.frames, played.fps, runSettings_.DPI);
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

} // namespace dotforge
