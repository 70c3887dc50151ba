/*
 * Builds a depth picture with known levels, has the stereogram engine render it, and scores how
 * well a revealed depth agrees with the original. SceneDepth supplies the truth and Render makes a
 * stereogram of the same size, so a pixel (x, y) means the same place in both. ShareWithin judges
 * levels through the separation table of known settings; Correlation needs no table and so also
 * serves results whose levels are only relative.
 */
#include "RevealFixtures.h"

#include "engine/Stereogram.h"
#include "picturefiles/PictureFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dotforge::revealtest {

TBitmap SceneDepth(int width, int height) {
    TBitmap depth(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double level = 20 + 40.0 * y / height;
            const double r = std::hypot(x - width * 0.3, y - height * 0.5) / (height * 0.4);
            // The dome is 210 at its centre and falls to 60 at its rim. The ground stays just
            // under 60, so the maximum is the dome's everywhere inside it.
            if (r < 1) level = std::max(level, 60 + 150 * 0.5 * (1 + std::cos(r * M_PI)));
            if (x > width * 0.62 && x < width * 0.85 && y > height * 0.25 && y < height * 0.75)
                level = 200;
            const auto v = static_cast<std::uint8_t>(std::lround(level));
            depth.SetColor(x, y, {v, v, v});
        }
    return depth;
}

namespace {

TBitmap ColourPicture(int width, int height) {
    TBitmap colours(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x / 7 + y / 5) % 9 == 0)
                colours.SetColor(x, y,
                                 {static_cast<std::uint8_t>(x), 90, static_cast<std::uint8_t>(y)});
    return colours;
}

} // namespace

TBitmap Render(const TBitmap& depth, const TSettingValues& settings) {
    TStereogram engine;
    engine.SetDepthMap(TPicture(TBitmap(depth)));
    if (settings.StereoType == TStereoGramType::sgtTextured)
        engine.SetMaskMap(LoadPictureFile(DOTFORGE_SAMPLES "/stone.png"));
    if (settings.StereoType == TStereoGramType::sgtColoredDot)
        engine.SetMaskMap(TPicture(ColourPicture(depth.Width(), depth.Height())));
    // The output the depth picture's size, so that the depth lines up with the result.
    TSettingValues sized = settings;
    sized.Width = depth.Width();
    sized.Height = depth.Height();
    ApplySettings(engine, sized);
    TakeColoredDotDepthSize(engine);
    engine.SetFixedSeed(7);
    engine.Generate();
    // The engine is local to this function, so the result has to be copied out of it.
    return *engine.ResultPicture().Bitmap();
}

namespace {

// Half a pattern rounded up, plus one pixel: a width of 90 gives 46, one of 75.5 gives 39.
int EdgeOf(double patternWidth) {
    return static_cast<int>(std::ceil(patternWidth / 2)) + 1;
}

} // namespace

double ShareWithin(const TBitmap& depth, const reveal::TRevealResult& result,
                   const reveal::TRevealGeometry& geometry, bool crossEyed, double tolerance) {
    // Neighbouring levels can share a separation, so separations are compared instead of levels.
    // The table counts oversampled pixels: at oversampling 4, entries 300 and 302 are 0.5 picture
    // pixels apart.
    const auto& table = geometry.separationTable;
    const double os = geometry.oversampling;
    const int edge = EdgeOf(table[0] / os);
    double within = 0, pixels = 0;
    for (int y = 0; y < result.height; ++y)
        for (int x = edge; x < result.width - edge; ++x) {
            int truth = depth.GetColor(x, y).r;
            int found = result.depth[static_cast<std::size_t>(y) * result.width + x];
            if (crossEyed) truth = 255 - truth, found = 255 - found;
            pixels += 1;
            if (std::abs(table[truth] - table[found]) / os <= tolerance) within += 1;
        }
    return within / pixels;
}

// Scale and offset drop out of this measure, but its sign does not: a depth with near and far
// swapped scores below zero. Both pictures must vary, or the divisor is zero.
double Correlation(const TBitmap& depth, const reveal::TRevealResult& result) {
    const int edge = EdgeOf(result.patternWidth);
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int y = 0; y < result.height; ++y)
        for (int x = edge; x < result.width - edge; ++x) {
            const double a = depth.GetColor(x, y).r;
            const double b = result.depth[static_cast<std::size_t>(y) * result.width + x];
            n += 1, sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
        }
    return (n * sab - sa * sb) / std::sqrt((n * saa - sa * sa) * (n * sbb - sb * sb));
}

} // namespace dotforge::revealtest
