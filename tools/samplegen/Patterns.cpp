// Textures and the colour picture.

#include "Patterns.h"

#include "Canvas.h"
#include "DepthMaps.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace samplegen {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Fully saturated colour of hue 0..1, scaled by value 0..1.
TRgb Hue(double hue, double value) {
    // Dropping the whole part wraps any hue, including the negative ones Waves passes: -0.25
    // becomes 0.75, h is 4.5, and case 4 gives {v / 2, 0, v}.
    const double h = (hue - std::floor(hue)) * 6;
    const double f = h - std::floor(h);
    const double v = 255 * value;
    switch (static_cast<int>(h)) {
    case 0:
        return {v, v * f, 0};
    case 1:
        return {v * (1 - f), v, 0};
    case 2:
        return {0, v, v * f};
    case 3:
        return {0, v * (1 - f), v};
    case 4:
        return {v * f, 0, v};
    default:
        return {v, 0, v * (1 - f)};
    }
}

// t is not clamped: above 1 the result overshoots b, which the noise in Stone can cause.
TRgb Mix(TRgb a, TRgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The slope is zero at 0 and at 1, so neighbouring noise cells meet without a crease.
double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

// A fixed hash, so that the generator writes the same files on every machine.
double LatticeValue(int i, int j, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^
                      static_cast<std::uint32_t>(j) * 19349663u ^
                      static_cast<std::uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffff) / 65535.0;
}

// Value noise whose lattice wraps every `period` cells across the texture, so it tiles.
double PeriodicNoise(double x, double y, int period, int seed) {
    const double cell = static_cast<double>(kTextureSide) / period;
    const double u = x / cell;
    const double v = y / cell;
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    const double fu = Smooth(u - i);
    const double fv = Smooth(v - j);
    // Lattice column period falls back on column 0, and the second modulo keeps negative numbers
    // in range: with period 4, 4 gives 0 and -1 gives 3.
    auto at = [&](int a, int b) {
        return LatticeValue((a % period + period) % period, (b % period + period) % period, seed);
    };
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * fu;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fu;
    return top + (bottom - top) * fv;
}

double Fractal(double x, double y, int seed) {
    double sum = 0;
    double weight = 0.5;
    // The periods are 4, 8, 16 and 32, whole numbers of cells, so the sum tiles as well. The
    // weights add up to about 1.01, so the result can reach about 1.12.
    for (int period = 4; period <= 40; period *= 2, weight *= 0.55)
        sum += weight * PeriodicNoise(x, y, period, seed + period);
    return sum / 0.9; // roughly 0..1
}

} // namespace

dotforge::TBitmap Waves() {
    return Paint(kTextureSide, kTextureSide, 2, [](double x, double y) {
        const double u = x / kTextureSide;
        const double w = y / kTextureSide;
        // Each term makes whole turns across the texture in u and in w, so opposite edges match; a
        // fractional factor would show a seam.
        const double v = std::sin(kTau * u) + std::sin(kTau * 2 * w) + std::sin(kTau * (u + w)) +
                         0.5 * std::sin(kTau * (3 * u - w));
        const double bands = 0.5 + 0.5 * std::cos(kTau * v);
        return Hue(v / 4, 0.55 + 0.45 * bands);
    });
}

dotforge::TBitmap Mosaic() {
    // Being static, the array can be used in the lambda without a capture.
    static constexpr std::array<TRgb, 4> tiles{
        {{230, 80, 40}, {40, 150, 220}, {250, 200, 40}, {60, 180, 90}}};
    return Paint(kTextureSide, kTextureSide, 3, [](double x, double y) {
        const double half = kTextureSide / 2.0;
        const double u = (x + y) / half;
        const double v = (x - y) / half;
        const double fu = u - std::floor(u);
        const double fv = v - std::floor(v);
        // floor(v) can be negative, hence the + 2 before its second modulo; floor(u) cannot. For
        // floor(u) = 3 and floor(v) = -1 the index is 1 * 2 + 1 = 3.
        const int index =
            static_cast<int>(std::floor(u)) % 2 * 2 + (static_cast<int>(std::floor(v)) % 2 + 2) % 2;
        const double edge = std::min({fu, 1 - fu, fv, 1 - fv});
        if (edge < 0.06) return TRgb{35, 30, 40}; // grout
        // A little light from the top left on every tile.
        const double light = 0.8 + 0.35 * (1 - fu) * fv;
        const TRgb c = tiles[static_cast<std::size_t>(index % 4)];
        return TRgb{c.r * light, c.g * light, c.b * light};
    });
}

dotforge::TBitmap Stone() {
    return Paint(kTextureSide, kTextureSide, 2, [](double x, double y) {
        // Fractal adds the period to the seed, so 1 and 7 lead to lattice seeds 5, 9, 17, 33 and
        // 11, 15, 23, 39, with none in common.
        const double rock = Fractal(x, y, 1);
        const double lichen = Fractal(x, y, 7);
        TRgb c = Mix(TRgb{70, 72, 78}, TRgb{176, 160, 138}, rock);
        // Lichen fades in from a noise value of 0.55 and covers the rock fully from 0.75.
        if (lichen > 0.55) c = Mix(c, TRgb{150, 160, 60}, std::min(1.0, (lichen - 0.55) * 5));
        const double grain = PeriodicNoise(x, y, 40, 99) - 0.5;
        return TRgb{c.r + 30 * grain, c.g + 30 * grain, c.b + 30 * grain};
    });
}

// Shares its size and the SphereHeight test with Sphere, so the coloured ball has the same outline
// as the one in the depth map.
dotforge::TBitmap SphereColours() {
    return Paint(kDepthWidth, kDepthHeight, 4, [](double x, double y) {
        const double h = SphereHeight(x, y);
        if (h < 0) {
            const double t = y / kDepthHeight;
            return Mix(TRgb{40, 70, 170}, TRgb{250, 150, 60}, t);
        }
        const double angle = std::atan2(y - kDepthHeight / 2.0, x - kDepthWidth / 2.0);
        // The angle becomes 0 to 1, then one of six segments; an angle of exactly pi gives 6,
        // which the modulo folds back to 0.
        const int segment = static_cast<int>(std::floor((angle / kTau + 0.5) * 6)) % 6;
        return Hue(segment / 6.0, 0.45 + 0.55 * h);
    });
}

} // namespace samplegen
