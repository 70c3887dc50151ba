/*
 * Makes depth pictures of a model or a text on two workers: work_ for a new source or a chosen
 * view, live_ for views turned by hand. What work_ is making waits in the pending fields and
 * becomes the source only when its picture succeeds, so a failed load leaves the previous source
 * in place. Live drawings run one at a time with a single waiting place, where a newer view
 * replaces an older one. Starting on work_ stops the live drawing, and live requests are refused
 * while work_ runs.
 */
#include "windows/TurnableDepth.h"

#include "kit/FilePath.h"
#include "windows/ModelErrorText.h"
#include "windows/PictureWork.h"
#include "windows/SharedVertices.h"

#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"

#include "animation/DepthFrames.h"

#include <stdexcept>
#include <utility>

namespace dotforge {

namespace {

// The default camera, and the depth style the command-line tool uses too; nothing once stopped,
// so that closing the window need not wait for a large model. A quick picture, for a view the
// mouse is still moving on, takes one sample a pixel: a ninth of the work, with rougher edges
// nobody sees in passing.
std::optional<TPicture> ModelDepth(const scene::TModel& model, int width, int height,
                                   const scene::TModelView& view, std::stop_token stop,
                                   bool quick = false) {
    scene::TDepthStyle style;
    if (quick) style.supersample = 1;
    std::optional<TBitmap> picture =
        scene::ModelDepthPicture(model, width, height, view, style, std::move(stop));
    if (!picture) return std::nullopt;
    return TPicture(std::move(*picture));
}

} // namespace

TTurnableDepth::TTurnableDepth(QObject* parent) : QObject(parent) {
    work_ = new TPictureWork(this);
    work_->setObjectName(QStringLiteral("DepthMaking"));
    // Connected in the constructor, ahead of later listeners, so that the source is already up to
    // date when they hear of the picture.
    connect(work_, &TPictureWork::Finished, this,
            [this](const std::optional<TPicture>& result, const std::exception_ptr& error) {
                Taken(result && !error);
            });
    live_ = new TPictureWork(this);
    live_->setObjectName(QStringLiteral("Turning"));
    connect(live_, &TPictureWork::Finished, this, &TTurnableDepth::LiveEnded);
}

bool TTurnableDepth::Making() const {
    return work_->Running();
}

void TTurnableDepth::Start(std::function<std::optional<TPicture>(std::stop_token)> make,
                           std::shared_ptr<const scene::TModel> model,
                           const scene::TModelView& view, std::optional<TTextRequest> text) {
    // Checked before anything is touched: the pending fields still describe the job in progress.
    if (work_->Running()) return;
    // A picture made otherwise takes the place of any turned by hand.
    StopLive();
    pendingModel_ = std::move(model);
    pendingView_ = view;
    pendingText_ = std::move(text);
    work_->StartJob([make = std::move(make)](std::stop_token stop, const TPictureWork::TReport&)
                        -> std::optional<TPicture> { return make(std::move(stop)); });
}

void TTurnableDepth::Taken(bool made) {
    // Both pending fields are emptied whatever the outcome, so a failed job leaves nothing for the
    // next one to pick up.
    std::shared_ptr<const scene::TModel> model = std::exchange(pendingModel_, nullptr);
    std::optional<TTextRequest> text = std::exchange(pendingText_, std::nullopt);
    if (!made) return;
    // The solid belongs to the previous text; a new one is made when a live view first needs it.
    textModel_.reset();
    model_ = std::move(model);
    view_ = pendingView_;
    shownQuick_ = false;
    text_ = std::move(text);
}

void TTurnableDepth::StartModelFile(const QString& fileName, int width, int height) {
    // The job and the pending field share this model, empty until the job fills it. It becomes
    // model_ only once the job has succeeded, so a half-read model is never taken as the source.
    auto model = std::make_shared<scene::TModel>();
    Start(
        [path = FilePath(fileName), width, height, model,
         fileName](std::stop_token stop) -> std::optional<TPicture> {
            // Closing the window stops the reading rather than waiting for the time limit.
            try {
                *model = WithSharedVertices(
                    scene::LoadModelFileIsolated(path, scene::kModelTimeLimit, stop));
            } catch (const scene::ESceneError& error) {
                // Turned into message text here, where the file name is at hand.
                throw std::runtime_error(ModelErrorText(fileName, error).toStdString());
            }
            return ModelDepth(*model, width, height, scene::TModelView{}, std::move(stop));
        },
        model, scene::TModelView{}, std::nullopt);
}

// Draws the model already in memory, without reading its file again; a text source has no model_
// and is left alone.
void TTurnableDepth::StartView(const scene::TModelView& view, int width, int height) {
    if (!model_) return;
    Start([model = model_, width, height,
           view](std::stop_token stop) { return ModelDepth(*model, width, height, view, stop); },
          model_, view, std::nullopt);
}

void TTurnableDepth::StartText(const TTextRequest& text, int width, int height) {
    Start(
        [text, width, height](std::stop_token) -> std::optional<TPicture> {
            return TPicture(scene::TextDepthPicture(text.text, width, height, text.style).picture);
        },
        nullptr, scene::TModelView{}, text);
}

void TTurnableDepth::Forget() {
    StopLive();
    model_.reset();
    text_.reset();
    textModel_.reset();
}

void TTurnableDepth::Stop() {
    work_->Stop();
    pendingModel_.reset();
    pendingText_.reset();
    StopLive();
}

// The waiting view is dropped along with the running one, or it could be drawn later over a source
// it was not meant for.
void TTurnableDepth::StopLive() {
    live_->Stop();
    waiting_.reset();
    liveView_.reset();
}

void TTurnableDepth::TurnLive(const scene::TModelView& view, int width, int height, bool moving) {
    if (!Turnable() || work_->Running()) return;
    // The view last asked for, which may be ahead of view_, the one last drawn.
    liveView_ = view;
    DrawLive({view, width, height, false, moving});
}

void TTurnableDepth::ResetLive(int width, int height) {
    if (!Turnable() || work_->Running()) return;
    liveView_ = scene::TModelView{};
    DrawLive({*liveView_, width, height, true, false});
}

// Replaces a quick picture with a full one when the mouse rests. A waiting drawing is simply
// raised to full quality; otherwise a new one is asked for only if the drawing in progress, or
// with none running the picture shown, is quick.
void TTurnableDepth::SettleLive(int width, int height) {
    if (!Turnable() || work_->Running()) return;
    if (waiting_) {
        waiting_->quick = false;
    } else if (live_->Running() ? drawing_.quick : shownQuick_) {
        DrawLive({LatestView(), width, height, false, false});
    }
}

// With view 1 being drawn, views 2 and 3 arriving leave only 3 waiting, so the picture keeps up
// with the mouse however slow the drawing is.
void TTurnableDepth::DrawLive(const TLiveDrawing& drawing) {
    if (live_->Running())
        waiting_ = drawing;
    else
        StartLive(drawing);
}

void TTurnableDepth::StartLive(const TLiveDrawing& drawing) {
    drawing_ = drawing;
    const auto [view, width, height, flatText, quick] = drawing;
    // A reset text goes back to its flat relief rather than to its solid seen from the front; a
    // reset model has no such picture and is drawn at the default view below.
    if (text_ && flatText) {
        live_->StartJob([text = *text_, width,
                         height](std::stop_token,
                                 const TPictureWork::TReport&) -> std::optional<TPicture> {
            return TPicture(scene::TextDepthPicture(text.text, width, height, text.style).picture);
        });
        return;
    }
    // The job holds its own share of the model, so the source may change or be forgotten while it
    // draws.
    std::shared_ptr<const scene::TModel> model = model_;
    if (!model) {
        // The solid is made once per text, on the window's thread: it takes a moment, where
        // every view drawn after it takes less.
        if (!textModel_)
            textModel_ = std::make_shared<const scene::TModel>(
                animation::TextTurntableModel(text_->text, width, height, text_->style));
        model = textModel_;
    }
    live_->StartJob(
        [model, width, height, view, quick](std::stop_token stop, const TPictureWork::TReport&) {
            return ModelDepth(*model, width, height, view, std::move(stop), quick);
        });
}

void TTurnableDepth::LiveEnded(const std::optional<TPicture>& picture,
                               const std::exception_ptr& error) {
    // Done before the next drawing starts, because StartLive overwrites drawing_. A failed or
    // stopped drawing leaves the view and quality of the picture still shown.
    if (picture && !error) {
        view_ = drawing_.view;
        shownQuick_ = drawing_.quick;
    }
    if (waiting_) {
        // The waiting place is emptied first, so the view is not drawn twice.
        StartLive(*std::exchange(waiting_, std::nullopt));
    } else {
        liveView_.reset();
    }
    // Sent last, when the fields already describe this picture; the next drawing may be under way
    // by then.
    emit Turned(picture, error);
}

} // namespace dotforge
