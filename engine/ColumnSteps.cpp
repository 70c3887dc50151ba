// The blurred separations: the per-column step that is too slow to inline.

#include "Arithmetic.h"
#include "Geometry.h"
#include "RunContext.h"

namespace dotforge {

using arith::Extended;

std::int32_t BlurredSeparation(const TRunContext& run, TRowWorkspace& workspace,
                               std::int32_t level) {
    using namespace arith;
    const TStereogramGeometry& g = run.geometry;
    // The depth comes before the jitter draw, so a depth that cannot be computed raises before
    // the generator moves on.
    TBlurredLevel& blurred = workspace.blurredLevels[level];
    if (!blurred.hasDepth) {
        blurred.jitterDepth = geometry::DepthOfLevel(g, level);
        blurred.hasDepth = true;
    }
    const std::uint32_t jitterDraw = workspace.random.Next(10);
    const auto bit = static_cast<std::uint16_t>(1u << jitterDraw);
    if (!(blurred.known & bit)) {
        const auto jitter = static_cast<std::int32_t>(jitterDraw) - 5;
        blurred.separation[jitterDraw] =
            Round(Divide(jitter, g.BlurDivisor) +
                  Divide(static_cast<Extended>(Mul(g.EyeSeparationOs, blurred.jitterDepth)),
                         static_cast<Extended>(blurred.jitterDepth) + g.ViewDistancePx));
        blurred.known |= bit;
    }
    return blurred.separation[jitterDraw];
}

} // namespace dotforge
