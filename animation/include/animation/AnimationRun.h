#pragma once

#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "engine/Stereogram.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace dotforge::animation {

// Renders frames one after another on one render thread. Each thread has one of its own, so that
// what one frame's run leaves (an engine and its buffers) may serve the next.
class IFrameRenderer {
  public:
    virtual ~IFrameRenderer() = default;
    // The picture the frame with this depth picture and seed is written as; nothing when stop was
    // requested.
    virtual std::optional<TPicture> Render(const TPicture& depth, std::uint32_t seed,
                                           std::stop_token stop) = 0;
};

// Makes the renderer of one render thread; called on the thread that starts the run.
using TMakeFrameRenderer = std::function<std::unique_ptr<IFrameRenderer>()>;

// How the frames are seeded, and how many render at once.
struct TFramePlan {
    std::uint32_t seed = 0;
    // Every frame with `seed`, so that the dots of regions that do not change stand still;
    // otherwise frame k has seed + k, fresh dots every frame.
    bool steady = false;
    int threads = 1; // frames rendered at once, each by its own renderer
};

// An engine set up by its caller for every frame, for callers that set one up themselves.
struct TAnimationRun {
    // What every frame's engine holds before setUp: the defaults of a new engine, or settings
    // kept as a whole, which setUp then only gives the frame's depth picture.
    TStereogramSettings settings;
    // The frame's depth picture and everything else but the seed into a fresh engine: the
    // settings, the texture, the fitting. Called on the render threads.
    std::function<void(TStereogram&, const TPicture& depth)> setUp;
    std::uint32_t seed = 0;
    bool steady = false; // as TFramePlan's
    int threads = 1;     // frames rendered at once, each by its own engine
};

// Frames done (written) so far out of all of them.
using TFrameProgress = std::function<void(int done, int total)>;

// Renders every frame and hands them to the writers in order, as soon as each is done and all
// before it were written. At most a few frames per thread are held at any time, however many
// there are. Returns false, the writers not finished, when stop was requested; errors of any
// frame are raised (the writers not finished) after the other threads stopped. The writers finish
// in order; when one fails, those before it revert.
bool RenderFrames(IDepthFrames& depth, const TFramePlan& plan, const TMakeFrameRenderer& renderers,
                  const std::vector<IFrameWriter*>& writers, const TFrameProgress& progress,
                  std::stop_token stop = {});

// As RenderFrames, each frame by a fresh engine that run.setUp sets up.
bool RenderAnimation(IDepthFrames& depth, const TAnimationRun& run,
                     const std::vector<IFrameWriter*>& writers, const TFrameProgress& progress,
                     std::stop_token stop = {});

} // namespace dotforge::animation
