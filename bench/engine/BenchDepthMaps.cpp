/*
 * Computes the engine benchmarks' input pictures from formulas, so the same size gives the same
 * pixels on each run.
 */
#include "BenchDepthMaps.h"

#include <algorithm>
#include <cmath>

namespace dotforge::bench {

TPicture SphereDepthMap(int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    const double radius = std::min(width, height) / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / radius;
            const double dy = (y - height / 2.0) / radius;
            const double d2 = dx * dx + dy * dy;
            // The height of a unit hemisphere scaled to grey: 255 at the centre (d2 = 0), about
            // 100 near the rim, then a sharp drop to 0 outside.
            const auto v = static_cast<std::uint8_t>(d2 < 1 ? 100 + 155 * std::sqrt(1 - d2) : 0);
            bitmap.SetColor(x, y, {v, v, v});
        }
    }
    return TPicture(std::move(bitmap));
}

TPicture StripedTexture(int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    // The third component wraps at 256 in the cast, so it repeats every 16 pixels: x ^ y = 17
    // gives 272, stored as 16.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y,
                            {static_cast<std::uint8_t>(x * 255 / width),
                             static_cast<std::uint8_t>(y * 255 / height),
                             static_cast<std::uint8_t>((x ^ y) * 16)});
    return TPicture(std::move(bitmap));
}

} // namespace dotforge::bench
