// Depth pictures made from models and texts, and files dropped on the window.

#include "kit/Application.h"
#include "kit/ControlsLock.h"
#include "kit/FileDrop.h"
#include "kit/FilePath.h"
#include "kit/ImageBox.h"
#include "windows/MainWindow.h"
#include "windows/TurnGesture.h"
#include "windows/TurnableDepth.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPushButton>

namespace dotforge {

bool TForm1::RunDialog(QDialog& dialog) {
    return DialogRunner ? DialogRunner(dialog) : dialog.exec() == QDialog::Accepted;
}

const std::shared_ptr<const scene::TModel>& TForm1::Model() const {
    return turnableDepth_->Model();
}

const scene::TModelView& TForm1::ModelView() const {
    return turnableDepth_->View();
}

void TForm1::MakeDepth(const std::function<void(TTurnableDepth& turnable)>& start) {
    // Nothing reaches the depth box while a run started with Generar holds it.
    if (!busy_.MayMakeDepth()) return;
    busy_.StartDepth();
    // The boxes and Generar wait for the picture; every other control stays in use.
    lockedDuringDepth_ = std::make_unique<TControlsLock>(
        *this, std::initializer_list<QWidget*>{Image2, Image3, Button1});
    start(*turnableDepth_);
    UpdateMenuItems();
}

// The depth box takes the picture as it takes a picture chosen in its dialog.
void TForm1::DepthEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error) {
    busy_.EndDepth();
    lockedDuringDepth_.reset();
    if (busy_.Closing()) return;
    UpdateMenuItems();
    if (Error) std::rethrow_exception(Error);
    if (!Result) return;
    Image2->SetPicture(*Result);
    Stereogram1.SetDepthMap(Image2->Picture());
    ShowSettings();
}

void TForm1::CreateTurnGesture() {
    // Not while a picture is being made for the box, nor under a run holding it.
    turnGesture_ = new TTurnGesture(
        *Image2,
        [this] {
            return turnableDepth_ && turnableDepth_->Turnable() && busy_.DepthFree() &&
                   !busy_.Closing();
        },
        [this] { return turnableDepth_->LatestView(); });
    turnGesture_->setObjectName(QStringLiteral("TurnGesture"));
    connect(turnGesture_, &TTurnGesture::Turned, this,
            [this](const scene::TModelView& view, bool moving) {
                RunHandler([&] {
                    turnableDepth_->TurnLive(view, Stereogram1.Width(), Stereogram1.Height(),
                                             moving);
                });
            });
    connect(turnGesture_, &TTurnGesture::Released, this, [this] {
        RunHandler(
            [this] { turnableDepth_->SettleLive(Stereogram1.Width(), Stereogram1.Height()); });
    });
    connect(turnGesture_, &TTurnGesture::Reset, this, [this] {
        RunHandler(
            [this] { turnableDepth_->ResetLive(Stereogram1.Width(), Stereogram1.Height()); });
    });
    connect(turnGesture_, &TTurnGesture::Clicked, this,
            [this] { RunHandler([this] { Image2Click(); }); });
    connect(turnableDepth_, &TTurnableDepth::Turned, this,
            [this](const std::optional<TPicture>& result, const std::exception_ptr& error) {
                RunHandler([&] { TurnEnded(result, error); });
                emit DepthTurned();
            });
}

// The box and the engine take each view as it is drawn; with the live preview on, the result
// follows at once rather than after the settings' quiet period. A preview run still making the
// view before is left to finish, on the other core, while the depth picture of the next is
// drawn; the newest view drawn by then runs next.
void TForm1::TurnEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error) {
    if (busy_.Closing()) return;
    if (Error) std::rethrow_exception(Error);
    if (!Result) return;
    Image2->SetPicture(*Result);
    Stereogram1.SetDepthMap(Image2->Picture());
    ShowSettings();
    if (!LivePreview1->isChecked()) return;
    if (busy_.Run() == TBusyState::TRun::Previewing)
        previewAfterRun_ = true;
    else
        PreviewDue();
}

void TForm1::StartModel(const QString& FileName) {
    const int width = Stereogram1.Width();
    const int height = Stereogram1.Height();
    MakeDepth([&](TTurnableDepth& turnable) { turnable.StartModelFile(FileName, width, height); });
}

void TForm1::TurnModel1Click() {
    if (!turnableDepth_->Model()) return;
    TTurnDialog dialog(turnableDepth_->View(), this);
    if (!RunDialog(dialog)) return;
    const scene::TModelView view = dialog.View();
    const int width = Stereogram1.Width();
    const int height = Stereogram1.Height();
    MakeDepth([&](TTurnableDepth& turnable) { turnable.StartView(view, width, height); });
}

void TForm1::Text3D1Click() {
    TTextDialog dialog(lastText_, this);
    if (!RunDialog(dialog)) return;
    lastText_ = dialog.Request();
    const int width = Stereogram1.Width();
    const int height = Stereogram1.Height();
    MakeDepth([&](TTurnableDepth& turnable) { turnable.StartText(lastText_, width, height); });
}

TImage* TForm1::DropTarget(const QPoint& position) const {
    TImage* box = Image3->geometry().contains(position) ? Image3 : Image2;
    return box->isEnabled() && !busy_.Closing() ? box : nullptr;
}

// Refused (the no-entry cursor) unless the drag holds one file and the box can take it now.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (SingleDroppedFile(event->mimeData()) && DropTarget(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (SingleDroppedFile(event->mimeData()) && DropTarget(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = SingleDroppedFile(event->mimeData());
    TImage* box = DropTarget(event->position().toPoint());
    if (!file || !box) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    RunHandler([&] { DropFile(*box, *file); });
}

} // namespace dotforge
