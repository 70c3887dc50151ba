/*
 * Makes grey depth pictures from a scene kind, a size and a seed. Three of the kinds fill a grid
 * of levels, row after row, with shapes drawn from a generator seeded for that call, and share one
 * last step that turns the grid into bytes. Text goes another way: the seed picks a word and the
 * scene library draws it. Nothing is kept between calls, so the arguments alone decide the scene.
 */
#include "RevealScenes.h"

#include "scene/TextDepth.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace dotforge::bench {
namespace {

using TLevels = std::vector<double>;

TBitmap PictureOf(const TLevels& levels, int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A grid may go past the byte range: a slope with a top of 250 reaches 290 at its
            // ridge on the middle row. Cut to 255 here, where the bare cast would wrap it round to
            // 34.
            const double v =
                std::clamp(levels[static_cast<std::size_t>(y) * width + x], 0.0, 255.0);
            const auto level = static_cast<std::uint8_t>(std::lround(v));
            bitmap.SetColor(x, y, {level, level, level});
        }
    return bitmap;
}

// Two tilted planes meeting along a ridge: depth changes everywhere, without a jump.
TLevels Slopes(int width, int height, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Between 30% and 70% of the width, so neither divisor below comes near zero. The order of the
    // draws is part of the scene: swapping two changes what each seed gives.
    const double ridge = width * (0.3 + 0.4 * unit(random));
    const double top = 150 + 105 * unit(random);
    const double tiltY = (unit(random) - 0.5) * 80;
    TLevels levels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rises from 0 at the left edge to 1 at the ridge, then falls again. With a width of
            // 100 and the ridge at 40, both x = 20 and x = 70 give 0.5.
            const double across = x < ridge ? x / ridge : (width - x) / (width - ridge);
            levels[static_cast<std::size_t>(y) * width + x] =
                top * across + tiltY * (y - height / 2.0) / height + 40;
        }
    return levels;
}

// Domes rising from a ground without a jump (a cosine profile), some overlapping.
TLevels Spheres(int width, int height, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    TLevels levels(static_cast<std::size_t>(width) * height, 30.0);
    for (int n = 0; n < 5; ++n) {
        const double cx = width * unit(random), cy = height * unit(random);
        const double radius = std::min(width, height) * (0.15 + 0.2 * unit(random));
        const double rise = 80 + 140 * unit(random);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double r = std::hypot(x - cx, y - cy) / radius;
                if (r >= 1) continue;
                double& level = levels[static_cast<std::size_t>(y) * width + x];
                // With a rise of 100 the dome is 130 at its centre, 80 at half the radius and 30
                // at the rim, level with the ground. The maximum lets the higher of two
                // overlapping domes win, whatever their order.
                level = std::max(level, 30 + rise * 0.5 * (1 + std::cos(r * M_PI)));
            }
    }
    return levels;
}

// Flat boxes at random heights over a flat ground: every edge a step.
TLevels Steps(int width, int height, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    TLevels levels(static_cast<std::size_t>(width) * height, 0.0);
    for (int n = 0; n < 8; ++n) {
        const int w = static_cast<int>(width * (0.1 + 0.25 * unit(random)));
        const int h = static_cast<int>(height * (0.1 + 0.3 * unit(random)));
        // Drawn from what the box leaves free, so the box ends inside the picture and the fill
        // below stays within its row.
        const int x0 = static_cast<int>((width - w) * unit(random));
        const int y0 = static_cast<int>((height - h) * unit(random));
        // A later box replaces what lies under it, even when it is the lower one.
        const double level = 255 * unit(random);
        for (int y = y0; y < y0 + h; ++y)
            std::fill_n(levels.begin() + static_cast<std::ptrdiff_t>(y) * width + x0, w, level);
    }
    return levels;
}

} // namespace

std::string NameOf(TSceneKind kind) {
    switch (kind) {
    case TSceneKind::Slopes:
        return "slopes";
    case TSceneKind::Spheres:
        return "spheres";
    case TSceneKind::Steps:
        return "steps";
    case TSceneKind::Text:
        return "text";
    }
    return "";
}

TBitmap RandomScene(TSceneKind kind, int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    switch (kind) {
    case TSceneKind::Slopes:
        return PictureOf(Slopes(width, height, random), width, height);
    case TSceneKind::Spheres:
        return PictureOf(Spheres(width, height, random), width, height);
    case TSceneKind::Steps:
        return PictureOf(Steps(width, height, random), width, height);
    case TSceneKind::Text: {
        static const char* const kWords[] = {"DEPTH", "3D\nTEXT", "HIDDEN", "REVEAL", "DOTS"};
        // The remainder must stay below the number of words. Seeds 2 and 7 both give HIDDEN.
        return scene::TextDepthPicture(kWords[seed % 5], width, height, {}).picture;
    }
    }
    return {};
}

} // namespace dotforge::bench
