#include "windows/DepthSource.h"

#include "kit/FilePath.h"
#include "windows/ModelErrorText.h"
#include "windows/PictureWork.h"

#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"

#include "animation/DepthFrames.h"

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
    live_ = new TPictureWork(this);
    live_->setObjectName(QStringLiteral("Turning"));
    connect(live_, &TPictureWork::Finished, this, &TDepthSource::LiveEnded);
}

bool TDepthSource::Making() const {
    return work_->Running();
}

void TDepthSource::Start(std::function<TPicture(std::stop_token)> make,
                         std::shared_ptr<const scene::TModel> model, const scene::TModelView& view,
                         std::optional<TTextRequest> text) {
    if (work_->Running()) return;
    // A picture made otherwise takes the place of any turned by hand.
    StopLive();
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
    textModel_.reset();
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
    StopLive();
    model_.reset();
    text_.reset();
    textModel_.reset();
}

void TDepthSource::Stop() {
    work_->Stop();
    pendingModel_.reset();
    pendingText_.reset();
    StopLive();
}

void TDepthSource::StopLive() {
    live_->Stop();
    waiting_.reset();
    liveView_.reset();
}

void TDepthSource::TurnLive(const scene::TModelView& view, int width, int height) {
    if (!Turnable() || work_->Running()) return;
    liveView_ = view;
    if (live_->Running())
        waiting_ = TWaiting{view, width, height, false};
    else
        StartLive(view, width, height, false);
}

void TDepthSource::ResetLive(int width, int height) {
    if (!Turnable() || work_->Running()) return;
    liveView_ = scene::TModelView{};
    if (live_->Running())
        waiting_ = TWaiting{*liveView_, width, height, true};
    else
        StartLive(*liveView_, width, height, true);
}

void TDepthSource::StartLive(const scene::TModelView& view, int width, int height, bool flatText) {
    drawing_ = view;
    if (text_ && flatText) {
        live_->StartJob([text = *text_, width,
                         height](std::stop_token,
                                 const TPictureWork::TReport&) -> std::optional<TPicture> {
            return TPicture(scene::TextDepthPicture(text.text, width, height, text.style).picture);
        });
        return;
    }
    std::shared_ptr<const scene::TModel> model = model_;
    if (!model) {
        // The solid is made once per text, on the window's thread: it takes a moment, where
        // every view drawn after it takes less.
        if (!textModel_)
            textModel_ = std::make_shared<const scene::TModel>(
                animation::TextTurntableModel(text_->text, width, height, text_->style));
        model = textModel_;
    }
    live_->StartJob([model, width, height, view](
                        std::stop_token, const TPictureWork::TReport&) -> std::optional<TPicture> {
        return ModelDepth(*model, width, height, view);
    });
}

void TDepthSource::LiveEnded(const std::optional<TPicture>& picture,
                             const std::exception_ptr& error) {
    if (picture && !error) view_ = drawing_;
    if (waiting_) {
        const TWaiting next = *std::exchange(waiting_, std::nullopt);
        StartLive(next.view, next.width, next.height, next.flatText);
    } else {
        liveView_.reset();
    }
    emit Turned(picture, error);
}

} // namespace dotforge
