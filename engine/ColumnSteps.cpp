// The per-column steps that every row renderer shares.

#include "Arithmetic.h"
#include "Geometry.h"
#include "RunContext.h"

namespace dotforge {

using arith::Extended;

namespace {

std::int32_t BlurredSeparation(const TStereogramGeometry& g, TBlurredLevel& level,
                               std::uint32_t jitterDraw) {
    using namespace arith;
    const auto bit = static_cast<std::uint16_t>(1u << jitterDraw);
    if (!(level.known & bit)) {
        const auto jitter = static_cast<std::int32_t>(jitterDraw) - 5;
        level.separation[jitterDraw] =
            Round(Divide(jitter, g.BlurDivisor) +
                  Divide(static_cast<Extended>(Mul(g.EyeSeparationOs, level.jitterDepth)),
                         static_cast<Extended>(level.jitterDepth) + g.ViewDistancePx));
        level.known |= bit;
    }
    return level.separation[jitterDraw];
}

} // namespace

std::int32_t DepthLevelOf(std::int32_t value) {
    // Equal to Trunc(value / 16777215 * 255) for every 24-bit value, without the rounding risk.
    return static_cast<std::int32_t>(std::int64_t{value} * 255 / 16777215);
}

std::int32_t ReadPixelRGB(const TFastDIBVesk& buffer, int column, int row) {
    const TDibColor c = buffer.GetPixel(row, column);
    return c.b << 16 | c.g << 8 | c.r;
}

void WritePixelBytes(TFastDIBVesk& buffer, int column, int row, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue) {
    buffer.SetPixel(row, column, TDibColor{blue, green, red});
}

TColumnSeparation ColumnSeparation(TRunContext& run, int column, int row) {
    using namespace arith;
    const TStereogramGeometry& g = run.geometry;
    const std::int32_t xd = Div(column, run.settings.Oversampling);
    const int depthX = xd - g.DepthOffsetX;
    const int depthY = row - g.DepthOffsetY;
    const bool onDepthMap =
        depthY >= 0 && depthY < run.depth.Height() && depthX >= 0 && depthX < run.depth.Width();
    const std::int32_t level =
        onDepthMap ? DepthLevelOf(ReadPixelRGB(run.depth, depthX, depthY)) : 0;
    if (run.settings.Blur == TBlurType::blurNone) return {level, g.SeparationTable[level]};
    // The depth comes before the jitter draw, so a depth that cannot be computed raises before
    // the generator moves on.
    TBlurredLevel& blurred = run.blurredLevels[level];
    if (!blurred.hasDepth) {
        blurred.jitterDepth = geometry::DepthOfLevel(g, level);
        blurred.hasDepth = true;
    }
    return {level, BlurredSeparation(g, blurred, run.random.Next(10))};
}

std::optional<TLink> LinkSame(std::int32_t* same, std::int32_t width, int column,
                              std::int32_t separation) {
    TLink link{column - separation / 2, 0};
    link.right = link.left + separation;
    // A negative separation would link leftwards, which the colouring pass cannot serve.
    if (separation < 0 || link.left < 0 || link.right >= width) return std::nullopt;
    std::int32_t k = same[link.left];
    while (k != link.left && k != link.right) {
        if (k < link.right) {
            link.left = k;
        } else {
            link.left = link.right;
            link.right = k;
        }
        k = same[link.left];
    }
    same[link.left] = link.right;
    return link;
}

TDibColor RandomDotColour(TRandom& random, TRandomDotColorType colours, std::int32_t intensity,
                          std::uint32_t blueLevels) {
    if (colours == TRandomDotColorType::dctBlackWhite) {
        const std::uint8_t v = random.Next(100) <= static_cast<std::uint32_t>(intensity) ? 0 : 255;
        return TDibColor{v, v, v};
    }
    // Drawn red, green, blue: the order decides the picture for a given seed.
    const auto red = static_cast<std::uint8_t>(64 * random.Next(4) + 64);
    const auto green = static_cast<std::uint8_t>(64 * random.Next(4) + 64);
    const auto blue = static_cast<std::uint8_t>(64 * random.Next(blueLevels) + 64);
    return TDibColor{blue, green, red};
}

} // namespace dotforge
