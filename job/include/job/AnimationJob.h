#pragma once

#include "animation/AnimationRun.h"
#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "engine/StereogramTypes.h"
#include "job/RenderJob.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace dotforge::job {

// How an animation's frames are seeded.
struct TFrameSeeds {
    // The first frame's seed; none: the clock's, taken once for the whole animation.
    std::optional<std::uint32_t> first;
    // Every frame with the first frame's seed, so that the dots of regions that do not change
    // stand still; otherwise frame k has first + k, fresh dots every frame.
    bool steady = false;
};

// An animation: every frame renders as this request would render its depth picture alone.
struct TAnimationRequest {
    // What every frame shares. Each frame's depth picture takes the depth source's place and its
    // seed the request's; print.guides marks every frame.
    TRenderRequest frame;
    // Settings kept as a whole (a window's), rendered in place of frame.settings: each frame's
    // depth picture is taken into them as the engine takes one.
    std::optional<TStereogramSettings> asIs;
    TFrameSeeds seeds;
    // Frames rendered at once, each on one thread by a runner of its own; 0 takes every core.
    std::int32_t threads = 0;
};

// Renders the frames through job::TRunner, one kept engine per render thread, and hands them to
// the writers in order, as animation::RenderFrames does. Returns false, the writers not
// finished, when stop was requested.
bool RenderAnimation(animation::IDepthFrames& depth, const TAnimationRequest& request,
                     const std::vector<animation::IFrameWriter*>& writers,
                     const animation::TFrameProgress& progress, std::stop_token stop = {});

} // namespace dotforge::job
