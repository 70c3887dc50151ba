#include "windows/DepthSource.h"

#include "kit/FilePath.h"
#include "windows/ModelErrorText.h"
#include "windows/PictureWork.h"

#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"

#include <stdexcept>
#include <utility>

namespace dotforge {

namespace {

// The default camera, and the depth style the command-line tool uses too.
TPicture ModelDepth(const scene::TModel& model, int width, int height,
                    const scene::TModelView& view) {
    return TPicture(scene::ModelDepthPicture(model, width, height, view, scene::TDepthStyle{}));
}

} // namespace

TDepthSource::TDepthSource(QObject* parent) : QObject(parent) {
    work_ = new TPictureWork(this);
    work_->setObjectName(QStringLiteral("DepthMaking"));
    connect(work_, &TPictureWork::Finished, this,
            [this](const std::optional<TPicture>& result, const std::exception_ptr& error) {
                Taken(result && !error);
            });
}

bool TDepthSource::Making() const {
    return work_->Running();
}

void TDepthSource::Start(std::function<TPicture(std::stop_token)> make,
                         std::shared_ptr<const scene::TModel> model, const scene::TModelView& view,
                         std::optional<TTextRequest> text) {
    if (work_->Running()) return;
    pendingModel_ = std::move(model);
    pendingView_ = view;
    pendingText_ = std::move(text);
    work_->StartJob([make = std::move(make)](std::stop_token stop, const TPictureWork::TReport&)
                        -> std::optional<TPicture> { return make(std::move(stop)); });
}

void TDepthSource::Taken(bool made) {
    std::shared_ptr<const scene::TModel> model = std::exchange(pendingModel_, nullptr);
    std::optional<TTextRequest> text = std::exchange(pendingText_, std::nullopt);
    if (!made) return;
    model_ = std::move(model);
    view_ = pendingView_;
    text_ = std::move(text);
}

void TDepthSource::StartModelFile(const QString& fileName, int width, int height) {
    auto model = std::make_shared<scene::TModel>();
    Start(
        [path = FilePath(fileName), width, height, model, fileName](std::stop_token stop) {
            // Closing the window stops the reading rather than waiting for the time limit.
            try {
                *model =
                    scene::LoadModelFileIsolated(path, scene::kModelTimeLimit, std::move(stop));
            } catch (const scene::ESceneError& error) {
                throw std::runtime_error(ModelErrorText(fileName, error).toStdString());
            }
            return ModelDepth(*model, width, height, scene::TModelView{});
        },
        model, scene::TModelView{}, std::nullopt);
}

void TDepthSource::StartView(const scene::TModelView& view, int width, int height) {
    if (!model_) return;
    Start([model = model_, width, height,
           view](std::stop_token) { return ModelDepth(*model, width, height, view); },
          model_, view, std::nullopt);
}

void TDepthSource::StartText(const TTextRequest& text, int width, int height) {
    Start(
        [text, width, height](std::stop_token) {
            return TPicture(scene::TextDepthPicture(text.text, width, height, text.style).picture);
        },
        nullptr, scene::TModelView{}, text);
}

void TDepthSource::Forget() {
    model_.reset();
    text_.reset();
}

void TDepthSource::Stop() {
    work_->Stop();
    pendingModel_.reset();
    pendingText_.reset();
}

} // namespace dotforge
