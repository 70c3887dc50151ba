// The random-dot texture of sgtRandomDotTextured, made anew for every run.

#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <algorithm>

namespace dotforge {

std::int32_t TStereogram::RandomTextureRows() const {
    // Rows of the tiling wrap at PatternHeight, which is the pattern width for this kind, so a
    // picture lower than the pattern is wide may read rows beyond its own height: as far as the
    // largest row-shift factor of the row reaches, never beyond PatternHeight. Making all
    // PatternHeight rows would cost PatternWidth squared draws for a very wide pattern.
    const TStereogramGeometry& g = RunGeometry();
    const std::int64_t height = RunSettings().Height;
    const std::int64_t largestFactor = g.WidthOs / g.PatternWidthOs + 2;
    const std::int64_t reach = height + largestFactor * g.RowShift;
    return static_cast<std::int32_t>(
        std::max(height, std::min<std::int64_t>(g.PatternHeight, reach)));
}

void TStereogram::MakeRandomTexture() {
    const TStereogramSettings& s = RunSettings();
    const std::int32_t columns = RunGeometry().PatternWidth;
    const std::int32_t rows = RandomTextureRows();
    maskBuffer_.SetSize(columns, rows);
    if (!maskBuffer_.HasPixels()) throw EOutOfMemory();
    const auto intensity = static_cast<std::uint32_t>(s.DotIntensity);
    // Column by column: the order of the draws decides the picture for a given seed.
    for (std::int32_t x = 0; x < columns; ++x) {
        for (std::int32_t y = 0; y < rows; ++y) {
            if (s.RandomDotColor == dctBlackWhite) {
                const std::uint8_t v = random_.Next(100) <= intensity ? 0 : 255;
                WritePixelBytes(maskBuffer_, x, y, v, v, v);
                continue;
            }
            const auto red = static_cast<std::uint8_t>(random_.Next(4) * 64 + 64);
            const auto green = static_cast<std::uint8_t>(random_.Next(4) * 64 + 64);
            // Five values for blue, so 64 comes up twice as often as the others.
            const auto blue = static_cast<std::uint8_t>(random_.Next(5) * 64 + 64);
            WritePixelBytes(maskBuffer_, x, y, red, green, blue);
        }
    }
}

} // namespace dotforge
