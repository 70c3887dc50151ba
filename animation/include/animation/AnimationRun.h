#pragma once

#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "engine/Stereogram.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

namespace dotforge::animation {

struct TAnimationRun {
    // What every frame's engine holds before setUp: the defaults of a new engine, or settings
    // kept as a whole (a window's), which setUp then only gives the frame's depth picture.
    TStereogramSettings settings;
    // The frame's depth picture and everything else but the seed into a fresh engine: the
    // settings, the texture, the fitting. Called on the render threads.
    std::function<void(TStereogram&, const TPicture& depth)> setUp;
    // In place of settings and setUp: the settings, already resolved, that the frame with this
    // depth picture renders with. Called on the render threads.
    std::function<TStereogramSettings(const TPicture& depth)> settingsFor;
    // The picture a frame is written as, from the engine's result (guide marks added, say).
    // Empty: the result as it is. Called on the render threads.
    std::function<TBitmap(const TBitmap& result, const TStereogram& engine)> finish;
    std::uint32_t seed = 0;
    // Every frame with `seed`, so that the dots of regions that do not change stand still;
    // otherwise frame k has seed + k, fresh dots every frame.
    bool steady = false;
    int threads = 1; // frames rendered at once, each by its own engine
};

// Frames done (written) so far out of all of them.
using TFrameProgress = std::function<void(int done, int total)>;

// Renders every frame and hands them to the writers in order, as soon as each is done and all
// before it were written. At most a few frames per thread are held at any time, however many
// there are. Returns false, the writers not finished, when stop was requested; errors of any
// frame are raised (the writers not finished) after the other threads stopped. The writers finish
// in order; when one fails, those before it revert.
bool RenderAnimation(IDepthFrames& depth, const TAnimationRun& run,
                     const std::vector<IFrameWriter*>& writers, const TFrameProgress& progress,
                     std::stop_token stop = {});

} // namespace dotforge::animation
