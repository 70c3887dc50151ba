#include "windows/AnimationMaking.h"

#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "engine/Guides.h"
#include "job/AnimationJob.h"
#include "pixelbuffer/ThreadCount.h"

#include <algorithm>
#include <stdexcept>

namespace dotforge {

namespace {

using namespace dotforge::animation;

// Keeps the frames for playing, as many as the budget allows, spread over the whole animation.
class TKeptFrames : public IFrameWriter {
  public:
    TKeptFrames(TPlayedFrames& played, int count, double fps)
        : played_(played), count_(count), fps_(fps) {}

    void Add(const TBitmap& frame) override {
        if (index_ == 0) Plan(frame);
        if (index_++ % stride_ == 0) played_.frames.emplace_back(TBitmap(frame));
    }
    void Finish() override {}

  private:
    void Plan(const TBitmap& frame) {
        const std::size_t bytes = static_cast<std::size_t>(frame.Width()) *
                                  static_cast<std::size_t>(frame.Height()) * 3 *
                                  static_cast<std::size_t>(count_);
        stride_ = static_cast<int>(
            std::max<std::size_t>(1, (bytes + kPlayedFramesBudget - 1) / kPlayedFramesBudget));
        played_.fps = fps_ / stride_;
        played_.frames.reserve(static_cast<std::size_t>((count_ + stride_ - 1) / stride_));
    }

    TPlayedFrames& played_;
    const int count_;
    const double fps_;
    int stride_ = 1;
    int index_ = 0;
};

// The depth frames as the command line's animate makes them for --model or --text: the default
// depth style, the text from its view straight on.
std::unique_ptr<IDepthFrames> Turntable(const TAnimationJob& job, std::stop_token stop) {
    const int width = job.settings.Width;
    const int height = job.settings.Height;
    std::shared_ptr<const scene::TModel> model = job.model;
    if (!model)
        model = std::make_shared<const scene::TModel>(
            TextTurntableModel(job.text.text, width, height, job.text.style));
    return TurntableFrames(std::move(model), width, height,
                           job.model ? job.view : scene::TModelView{}, scene::TDepthStyle{},
                           {job.request.frames, job.request.turn, UsableThreads(0)},
                           std::move(stop));
}

// The window's settings as they are, its seed, and its guides at the top, as Generar renders them.
job::TAnimationRequest RequestFor(const TAnimationJob& job) {
    job::TAnimationRequest request;
    request.asIs = job.settings;
    if (job.guides) request.frame.print.guides = TGuidesPlace::Top;
    // The classic error boxes show the engine's own messages.
    request.frame.spelling = nullptr;
    request.seeds.first = job.settings.FixedSeed;
    request.threads = 0;
    return request;
}

std::optional<TPicture> Render(const TAnimationJob& job, TPlayedFrames& played,
                               std::stop_token stop, const TPictureWork::TReport& report) {
    const std::optional<TAnimationFormat> format = AnimationFormatOf(job.file);
    if (!format)
        throw std::runtime_error("'" + job.file.string() +
                                 "': the animation's name must end in .webp, .gif or .mp4");
    const std::unique_ptr<IDepthFrames> frames = Turntable(job, stop);
    if (stop.stop_requested()) return std::nullopt;
    const std::unique_ptr<IFrameWriter> file =
        AnimationFile(job.file, *format, {job.request.fps, std::nullopt});
    TKeptFrames kept(played, job.request.frames, job.request.fps);
    const job::TAnimationRequest request = RequestFor(job);
    const bool done = job::RenderAnimation(
        *frames, request, {file.get(), &kept},
        [&report](int written, int total) { report(written * 100 / std::max(1, total)); },
        std::move(stop));
    if (!done || played.frames.empty()) return std::nullopt;
    return played.frames.front();
}

} // namespace

bool TAnimationMaking::Start(TAnimationJob job) {
    auto played = std::make_shared<TPlayedFrames>();
    const bool started =
        StartJob([job = std::move(job), played](std::stop_token stop, const TReport& report) {
            return Render(job, *played, std::move(stop), report);
        });
    if (started) played_ = std::move(played);
    return started;
}

} // namespace dotforge
