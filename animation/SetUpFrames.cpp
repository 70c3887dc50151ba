// Frames rendered by engines their caller sets up: a fresh engine each frame, so that nothing one
// frame's set-up wrote reaches the next.

#include "animation/AnimationRun.h"

namespace dotforge::animation {
namespace {

class TSetUpFrames : public IFrameRenderer {
  public:
    explicit TSetUpFrames(const TAnimationRun& run) : run_(run) {}

    std::optional<TPicture> Render(const TPicture& depth, std::uint32_t seed,
                                   std::stop_token stop) override {
        TStereogram engine(run_.settings);
        run_.setUp(engine, depth);
        // The frames are the parallel work; an engine that split its rows too would only compete.
        engine.SetThreads(1);
        engine.SetFixedSeed(seed);
        if (!engine.Generate(std::move(stop))) return std::nullopt;
        return engine.ResultPicture();
    }

  private:
    const TAnimationRun& run_;
};

} // namespace

bool RenderAnimation(IDepthFrames& depth, const TAnimationRun& run,
                     const std::vector<IFrameWriter*>& writers, const TFrameProgress& progress,
                     std::stop_token stop) {
    const TFramePlan plan{run.seed, run.steady, run.threads};
    return RenderFrames(
        depth, plan, [&run] { return std::make_unique<TSetUpFrames>(run); }, writers, progress,
        std::move(stop));
}

} // namespace dotforge::animation
