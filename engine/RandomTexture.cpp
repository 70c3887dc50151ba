// The random-dot texture of the random-dot textured kind, made anew for every run.

#include "engine/Errors.h"

#include "RunContext.h"

#include <algorithm>

namespace dotforge {

namespace {

std::int32_t RandomTextureRows(const TRunContext& run) {
    // Rows of the tiling wrap at PatternHeight, which is the pattern width for this kind, so a
    // picture lower than the pattern is wide may read rows beyond its own height: as far as the
    // largest row-shift factor of the row reaches, never beyond PatternHeight. Making all
    // PatternHeight rows would cost PatternWidth squared draws for a very wide pattern.
    const TStereogramGeometry& g = run.geometry;
    const std::int64_t height = run.settings.Height;
    const std::int64_t largestFactor = g.WidthOs / g.PatternWidthOs + 2;
    const std::int64_t reach = height + largestFactor * g.RowShift;
    return static_cast<std::int32_t>(
        std::max(height, std::min<std::int64_t>(g.PatternHeight, reach)));
}

} // namespace

void MakeRandomTexture(TRunContext& run) {
    const TStereogramSettings& s = run.settings;
    const std::int32_t columns = run.geometry.PatternWidth;
    const std::int32_t rows = RandomTextureRows(run);
    run.mask.SetSize(columns, rows);
    if (!run.mask.HasPixels()) throw EOutOfMemory();
    // Column by column: the order of the draws decides the picture for a given seed. Blue has
    // five levels here, the fifth wrapping to the first, so 64 comes up twice as often.
    for (std::int32_t x = 0; x < columns; ++x)
        for (std::int32_t y = 0; y < rows; ++y)
            run.mask.SetPixel(
                y, x, RandomDotColour(run.workspace.random, s.RandomDotColor, s.DotIntensity, 5));
}

} // namespace dotforge
