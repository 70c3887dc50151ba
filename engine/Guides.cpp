// Guide dots for printed stereograms, drawn in the engine's own pixels so that every front end
// adds the same band.

#include "engine/Guides.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

namespace dotforge {
namespace {

// The box around the dot is clamped to the band, so a dot partly outside is clipped and one wholly
// outside leaves the loops empty.
void FillDot(TBitmap& band, double centreX, double centreY, double radius) {
    const int left = std::max(0, static_cast<int>(std::floor(centreX - radius)));
    const int right = std::min(band.Width() - 1, static_cast<int>(std::ceil(centreX + radius)));
    const int top = std::max(0, static_cast<int>(std::floor(centreY - radius)));
    const int bottom = std::min(band.Height() - 1, static_cast<int>(std::ceil(centreY + radius)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if ((x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) <= radius * radius)
                band.SetColor(x, y, TDibColor{});
}

// Both 24-bit and of one width, so rows copy byte for byte.
void CopyRows(const TBitmap& from, TBitmap& to, int firstRow) {
    // The target must have room for all of the source's rows from firstRow on.
    for (int y = 0; y < from.Height(); ++y) {
        const std::span<const std::uint8_t> row = from.Row(y);
        std::copy(row.begin(), row.end(), to.Row(firstRow + y).begin());
    }
}

// Draws two black dots on white, as far apart as the far plane's separation. The separation table
// must be filled before this runs.
TBitmap GuideBand(int width, const TStereogramSettings& settings, const TStereogramGeometry& g) {
    const std::int32_t dpi = settings.DPI;
    const int rows = GuideRows(dpi);
    // A twelfth of an inch, but at least 3 pixels: 25 at 300 DPI.
    const double diameter = std::max(3L, std::lround(dpi / 12.0));
    // The level-0 separation is in oversampled columns for the textured kinds.
    const double apart =
        static_cast<double>(g.SeparationTable[0]) / std::max(settings.Oversampling, 1);
    // Columns run from 0 to width - 1, so the middle of 800 columns is 399.5.
    const double centre = (width - 1) / 2.0;
    TBitmap band(width, rows, TPixelFormat::pf24bit);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            band.SetColor(x, y, TDibColor{255, 255, 255});
    // Position and distance are rounded separately, so both dots sit on whole columns and have the
    // same shape. With a width of 800 and a distance of 100 they land on 350 and 450.
    const double left = std::round(centre - apart / 2);
    FillDot(band, left, (rows - 1) / 2.0, diameter / 2);
    FillDot(band, left + std::round(apart), (rows - 1) / 2.0, diameter / 2);
    return band;
}

TBitmap Guided(const TBitmap& stereogram, const TStereogramSettings& settings,
               const TStereogramGeometry& geometry, TGuidesPlace place) {
    // CopyRows moves raw bytes, so the picture must have the band's format.
    if (stereogram.Format() != TPixelFormat::pf24bit)
        throw std::invalid_argument("guides are added to 24-bit pictures only");
    const TBitmap band = GuideBand(stereogram.Width(), settings, geometry);
    // The picture keeps its width and grows by the band: 600 rows at 300 DPI become 675. The two
    // copies below fill every row between them.
    TBitmap guided(stereogram.Width(), stereogram.Height() + band.Height(), TPixelFormat::pf24bit);
    const bool top = place == TGuidesPlace::Top;
    CopyRows(band, guided, top ? 0 : stereogram.Height());
    CopyRows(stereogram, guided, top ? band.Height() : 0);
    return guided;
}

} // namespace

// A quarter of an inch; the minimum of 1 keeps the band from being empty at very low DPI, where 1
// / 4 rounds to 0.
int GuideRows(std::int32_t dpi) {
    return std::max(1, static_cast<int>(std::lround(dpi / 4.0)));
}

// Reads the settings and geometry the engine holds at the time of the call, so the dots fit only a
// stereogram made with those.
TBitmap WithGuides(const TBitmap& stereogram, const TStereogram& engine, TGuidesPlace place) {
    return Guided(stereogram, engine.Settings(), engine.Geometry(), place);
}

// The same band from an already resolved geometry, with no engine needed.
TBitmap WithGuides(const TBitmap& stereogram, const TResolution& resolution, TGuidesPlace place) {
    return Guided(stereogram, resolution.settings, resolution.geometry, place);
}

} // namespace dotforge
