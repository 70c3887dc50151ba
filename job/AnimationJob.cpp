// An animation's frames, each run by the render job as a picture of its own would be: the same
// settings, checks, guides and failures, on an engine each render thread keeps.

#include "job/AnimationJob.h"

#include "engine/Random.h"
#include "pixelbuffer/ThreadCount.h"

#include <memory>
#include <utility>

namespace dotforge::job {
namespace {

class TRunnerFrames : public animation::IFrameRenderer {
  public:
    explicit TRunnerFrames(const TAnimationRequest& request) : request_(request) {}

    std::optional<TPicture> Render(const TPicture& depth, std::uint32_t seed,
                                   std::stop_token stop) override {
        TRenderRequest frame = request_.frame;
        frame.depth.picture = depth;
        frame.depth.make = nullptr; // the frame source made it
        frame.seed = seed;
        // The frames are the parallel work; an engine that split its rows too would only compete.
        frame.threads = 1;
        return runner_.Run(Prepared(frame), frame, std::move(stop));
    }

  private:
    TPreparedJob Prepared(const TRenderRequest& frame) {
        if (!request_.asIs) return Prepare(frame);
        // The engine's own writer: an output smaller than the depth picture grows to hold it.
        if (!taker_)
            taker_.emplace(*request_.asIs);
        else
            taker_->ReplaceSettings(*request_.asIs);
        taker_->SetDepthMap(frame.depth.picture);
        return PrepareAsIs(taker_->Settings());
    }

    const TAnimationRequest& request_;
    TRunner runner_;
    // Takes the depth picture into settings kept as a whole; kept, as its separation table is.
    std::optional<TStereogram> taker_;
};

} // namespace

bool RenderAnimation(animation::IDepthFrames& depth, const TAnimationRequest& request,
                     const std::vector<animation::IFrameWriter*>& writers,
                     const animation::TFrameProgress& progress, std::stop_token stop) {
    const animation::TFramePlan plan{request.seeds.first.value_or(TRandom::ClockSeed()),
                                     request.seeds.steady, UsableThreads(request.threads)};
    return animation::RenderFrames(
        depth, plan, [&request] { return std::make_unique<TRunnerFrames>(request); }, writers,
        progress, std::move(stop));
}

} // namespace dotforge::job
