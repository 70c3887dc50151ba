#pragma once

#include "pixelbuffer/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace samplegen {

struct TRgb {
    double r = 0, g = 0, b = 0;
};

inline std::uint8_t Byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

inline dotforge::TDibColor Pixel(TRgb c) {
    return dotforge::TDibColor{Byte(c.b), Byte(c.g), Byte(c.r)};
}

// Paints every pixel from a function of the pixel centre, averaged over a grid of samples so
// that the edges of the shapes are smooth instead of stair-stepped.
inline dotforge::TBitmap Paint(int width, int height, int samples,
                               const std::function<TRgb(double x, double y)>& shade) {
    dotforge::TBitmap bitmap(width, height, dotforge::TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            TRgb sum;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    const TRgb c = shade(x + (i + 0.5) / samples, y + (j + 0.5) / samples);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            const double n = samples * samples;
            bitmap.SetColor(x, y, Pixel({sum.r / n, sum.g / n, sum.b / n}));
        }
    return bitmap;
}

inline TRgb Grey(double level) {
    return {level, level, level};
}

} // namespace samplegen
