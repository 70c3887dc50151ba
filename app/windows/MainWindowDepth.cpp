// Depth pictures made from models and texts, and files dropped on the window.

#include "kit/Application.h"
#include "kit/ControlsLock.h"
#include "kit/FileDrop.h"
#include "kit/FilePath.h"
#include "kit/ImageBox.h"
#include "windows/MainWindow.h"
#include "windows/ModelErrorText.h"
#include "windows/PictureWork.h"
#include "windows/SceneDepth.h"

#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPushButton>

#include <stdexcept>

namespace dotforge {

namespace {

// The default camera, and the depth style the command-line tool uses too.
TPicture ModelDepth(const scene::TModel& model, int width, int height,
                    const scene::TModelView& view) {
    return TPicture(scene::ModelDepthPicture(model, width, height, view, scene::TDepthStyle{}));
}

} // namespace

bool TForm1::RunDialog(QDialog& dialog) {
    return DialogRunner ? DialogRunner(dialog) : dialog.exec() == QDialog::Accepted;
}

void TForm1::MakeDepth(std::function<TPicture(std::stop_token)> make,
                       std::shared_ptr<const scene::TModel> model, const scene::TModelView& view,
                       std::optional<TTextRequest> text) {
    // Nothing reaches the depth box while a run started with Generar holds it.
    if (DepthMaking->Running() || lockedDuringRun_ || closing_) return;
    pendingModel_ = std::move(model);
    pendingView_ = view;
    pendingText_ = std::move(text);
    // The boxes and Generar wait for the picture; every other control stays in use.
    lockedDuringDepth_ = std::make_unique<TControlsLock>(
        *this, std::initializer_list<QWidget*>{Image2, Image3, Button1});
    DepthMaking->StartJob(
        [make = std::move(make)](std::stop_token stop,
                                 const TPictureWork::TReport&) -> std::optional<TPicture> {
            return make(std::move(stop));
        });
    UpdateMenuItems();
}

// The depth box takes the picture as it takes a picture chosen in its dialog.
void TForm1::DepthEnded(const std::optional<TPicture>& Result, const std::exception_ptr& Error) {
    lockedDuringDepth_.reset();
    const std::shared_ptr<const scene::TModel> model = std::exchange(pendingModel_, nullptr);
    std::optional<TTextRequest> text = std::exchange(pendingText_, std::nullopt);
    if (closing_) return;
    if (Result && !Error) {
        model_ = model;
        modelView_ = pendingView_;
        depthText_ = std::move(text);
    }
    UpdateMenuItems();
    if (Error) std::rethrow_exception(Error);
    if (!Result) return;
    Image2->SetPicture(*Result);
    Stereogram1.SetDepthMap(Image2->Picture());
    ShowSettings();
}

// The model library runs in a child process, so that a file it crashes on costs a message; the
// model is kept for "Girar modelo...".
void TForm1::StartModel(const QString& FileName) {
    const std::filesystem::path path = FilePath(FileName);
    const int width = Stereogram1.Width();
    const int height = Stereogram1.Height();
    auto model = std::make_shared<scene::TModel>();
    MakeDepth(
        [path, width, height, model, FileName](std::stop_token stop) {
            // Closing the window stops the reading rather than waiting for the time limit.
            try {
                *model = scene::LoadModelFileIsolated(path, scene::kModelTimeLimit, std::move(stop));
            } catch (const scene::ESceneError& error) {
                throw std::runtime_error(ModelErrorText(FileName, error).toStdString());
            }
            return ModelDepth(*model, width, height, scene::TModelView{});
        },
        model, scene::TModelView{});
}

void TForm1::TurnModel1Click() {
    if (!model_) return;
    TTurnDialog dialog(modelView_, this);
    if (!RunDialog(dialog)) return;
    const scene::TModelView view = dialog.View();
    const int width = Stereogram1.Width();
    const int height = Stereogram1.Height();
    MakeDepth([model = model_, width, height,
               view](std::stop_token) { return ModelDepth(*model, width, height, view); },
              model_, view);
}

void TForm1::Text3D1Click() {
    TTextDialog dialog(lastText_, this);
    if (!RunDialog(dialog)) return;
    lastText_ = dialog.Request();
    const int width = Stereogram1.Width();
    const int height = Stereogram1.Height();
    MakeDepth(
        [text = lastText_, width, height](std::stop_token) {
            return TPicture(scene::TextDepthPicture(text.text, width, height, text.style).picture);
        },
        nullptr, scene::TModelView{}, lastText_);
}

TImage* TForm1::DropTarget(const QPoint& position) const {
    TImage* box = Image3->geometry().contains(position) ? Image3 : Image2;
    return box->isEnabled() && !closing_ ? box : nullptr;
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
