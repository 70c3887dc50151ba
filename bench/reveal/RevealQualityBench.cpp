// How well reveal gives back the depth of stereograms made from random depth scenes, and how
// fast: a table of the share of pixels whose revealed pattern width lies within the tolerance of
// the true one, per kind of picture, with its target; the correlation of a Netpbm pamstereogram
// picture's relative depth with its depth picture; the whole-process time of dotforge-cli reveal
// on an 800 x 600 picture. Exits 1 when a target is missed.
//
// Only pixels whose depth the picture can hold are counted: the engine links a column to
// partners half a separation either side, so the columns within half the pattern width of
// either edge carry no depth at all (the unexplained first strip, filled from its neighbours).

#include "ChildProcess.h"
#include "RevealScenes.h"
#include "engine/SettingRules.h"
#include "engine/Stereogram.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"
#include "reveal/Reveal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace dotforge::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSeeds = 3;

struct TCase {
    std::string name;
    TSettingValues settings;
    std::vector<TSceneKind> scenes;
    double tolerance; // pixels of pattern width
    double target;    // share of pixels, percent
    bool jpeg = false;
};

TPicture Texture() {
    return LoadPictureFile(fs::path(DOTFORGE_SAMPLES) / "stone.png");
}

TBitmap Render(const TBitmap& depth, const TSettingValues& settings, std::uint32_t seed) {
    TStereogram engine;
    engine.SetDepthMap(TPicture(TBitmap(depth)));
    if (settings.StereoType == TStereoGramType::sgtTextured) engine.SetMaskMap(Texture());
    ApplySettings(engine, settings);
    engine.SetFixedSeed(seed);
    engine.Generate();
    return *engine.ResultPicture().Bitmap();
}

TBitmap JpegCopy(const TBitmap& picture) {
    const TBytes bytes = EncodeJpeg(picture, 80);
    return DecodeJpeg(bytes);
}

struct TScore {
    double within = 0;
    double pixels = 0;
};

// The share of inner pixels whose revealed level's pattern width is within tolerance of the
// true level's.
void Score(const TBitmap& depth, const reveal::TRevealResult& result,
           const reveal::TRevealGeometry& geometry, bool crossEyed, double tolerance,
           TScore& score) {
    const auto& table = geometry.separationTable;
    const double os = geometry.oversampling;
    const int edge = static_cast<int>(std::ceil(table[0] / os / 2)) + 1;
    for (int y = 0; y < result.height; ++y)
        for (int x = edge; x < result.width - edge; ++x) {
            int truth = depth.GetColor(x, y).r;
            int found = result.depth[static_cast<std::size_t>(y) * result.width + x];
            if (crossEyed) {
                truth = 255 - truth;
                found = 255 - found;
            }
            score.pixels += 1;
            if (std::abs(table[truth] - table[found]) / os <= tolerance + 1e-9) score.within += 1;
        }
}

std::vector<TCase> Cases() {
    using enum TSceneKind;
    TSettingValues fast;
    fast.StereoType = TStereoGramType::sgtFastRandomDot;
    TSettingValues rdt;
    rdt.StereoType = TStereoGramType::sgtRandomDotTextured;
    rdt.Oversampling = 4;
    TSettingValues textured = rdt;
    textured.StereoType = TStereoGramType::sgtTextured;
    TSettingValues blurred = fast;
    blurred.Blur = TBlurType::blurMedium;
    TSettingValues crossed = fast;
    crossed.CrossEyed = true;
    TSettingValues colour = fast;
    colour.RandomDotColor = TRandomDotColorType::dctRGB;
    return {
        {"fast random-dot, smooth scenes", fast, {Slopes, Spheres}, 0.5, 97},
        {"fast random-dot, scenes with steps", fast, {Steps, Text}, 0.5, 90},
        {"random-dot textured, oversampling 4", rdt, {Slopes, Spheres, Steps, Text}, 1.0, 90},
        {"textured (stone), oversampling 4", textured, {Slopes, Spheres, Steps, Text}, 1.0, 90},
        {"fast random-dot, JPEG quality 80", fast, {Slopes, Spheres, Steps, Text}, 1.0, 90, true},
        {"fast random-dot, colour dots", colour, {Slopes, Spheres, Steps, Text}, 0.5, 0},
        {"fast random-dot, medium blur", blurred, {Slopes, Spheres, Steps, Text}, 1.0, 0},
        {"fast random-dot, cross-eyed", crossed, {Slopes, Spheres, Steps, Text}, 0.5, 0},
    };
}

bool RunCase(const TCase& c) {
    TScore score;
    double seconds = 0;
    for (const TSceneKind kind : c.scenes)
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            const TBitmap depth = RandomScene(kind, kWidth, kHeight, seed);
            TBitmap picture = Render(depth, c.settings, seed);
            if (c.jpeg) picture = JpegCopy(picture);
            const reveal::TRevealRequest request =
                reveal::RevealRequestFor(c.settings, picture.Width(), picture.Height());
            const auto start = std::chrono::steady_clock::now();
            const reveal::TRevealResult result = reveal::Reveal(picture, request);
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            Score(depth, result, *request.geometry, request.crossEyed, c.tolerance, score);
        }
    const double share = 100 * score.within / score.pixels;
    const bool met = share >= c.target;
    std::printf(
        "| %-38s | %5.2f px | %6.2f %% | %s | %4.0f ms |\n", c.name.c_str(), c.tolerance, share,
        c.target > 0
            ? (std::to_string(static_cast<int>(c.target)) + " %" + (met ? " met   " : " MISSED"))
                  .c_str()
            : "(none)       ",
        1000 * seconds / (c.scenes.size() * kSeeds));
    return met;
}

// Netpbm's own stereogram of a scene, revealed without settings.
double NetpbmCorrelation(TSceneKind kind, std::uint32_t seed, const fs::path& folder) {
    const TBitmap depth = RandomScene(kind, kWidth, kHeight, seed);
    const fs::path pgm = folder / "depth.pgm";
    const fs::path png = folder / "netpbm.png";
    {
        std::FILE* out = std::fopen(pgm.c_str(), "wb");
        std::fprintf(out, "P5\n%d %d\n255\n", kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                std::fputc(depth.GetColor(x, y).r, out);
        std::fclose(out);
    }
    const std::string command = "pamstereogram -randomseed " + std::to_string(seed) + " " +
                                pgm.string() + " 2>/dev/null | pnmtopng > " + png.string();
    if (std::system(command.c_str()) != 0) return std::nan("");
    const TPicture picture = LoadPictureFile(png);
    const reveal::TRevealResult result = reveal::Reveal(*picture.Bitmap(), {});
    const int edge = static_cast<int>(std::ceil(result.patternWidth / 2)) + 1;
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = edge; x < kWidth - edge; ++x) {
            const double a = depth.GetColor(x, y).r;
            const double b = result.depth[static_cast<std::size_t>(y) * kWidth + x];
            n += 1, sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
        }
    return (n * sab - sa * sb) / std::sqrt((n * saa - sa * sa) * (n * sbb - sb * sb));
}

bool RunNetpbm(const fs::path& folder) {
    double sum = 0;
    int count = 0;
    for (const TSceneKind kind :
         {TSceneKind::Slopes, TSceneKind::Spheres, TSceneKind::Steps, TSceneKind::Text})
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            sum += NetpbmCorrelation(kind, seed, folder);
            ++count;
        }
    const double mean = sum / count;
    std::printf("| %-38s | correlation %.3f | 0.95 %s |\n", "pamstereogram, no settings", mean,
                mean >= 0.95 ? "met" : "MISSED");
    return mean >= 0.95;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string first;
    in >> first;
    return first;
}

// Whole process: start, read the PNG, reveal, write the depth PNG.
bool RunSpeed(const fs::path& folder) {
    const TBitmap depth = RandomScene(TSceneKind::Spheres, kWidth, kHeight, 1);
    TSettingValues fast;
    fast.StereoType = TStereoGramType::sgtFastRandomDot;
    const fs::path picture = folder / "speed.png";
    SavePngFile(Render(depth, fast, 1), picture);
    bool met = true;
    for (const bool settings : {true, false}) {
        std::vector<std::string> command = {DOTFORGE_CLI, "reveal",
                                            "-q",         picture.string(),
                                            "-o",         (folder / "speed-depth.png").string()};
        if (settings) command.insert(command.end(), {"--kind", "fast-random-dot"});
        std::vector<double> times, cpuTimes;
        for (int run = 0; run < 7; ++run) {
            const TChildRun child = RunChild(command);
            if (!child.succeeded) return false;
            times.push_back(child.seconds);
            cpuTimes.push_back(child.cpuSeconds);
        }
        // The machine is shared: the processor time is what the process needs whatever else
        // runs; the wall-clock time is shown beside it with the load it ran under.
        const double cpu = Median(cpuTimes);
        met = met && cpu < 0.5;
        std::printf("| 800 x 600 reveal, whole process, %-12s | CPU %4.0f ms, wall %4.0f ms "
                    "(load %s) | 500 ms %s |\n",
                    settings ? "settings" : "no settings", 1000 * cpu, 1000 * Median(times),
                    LoadAverage().c_str(), cpu < 0.5 ? "met" : "MISSED");
    }
    return met;
}

} // namespace
} // namespace dotforge::bench

int main() {
    using namespace dotforge::bench;
    const fs::path folder = fs::temp_directory_path() / "dotforge-reveal-bench";
    fs::create_directories(folder);
    bool met = true;
    std::printf("| picture | tolerance | within | target | reveal |\n|---|---|---|---|---|\n");
    for (const TCase& c : Cases())
        met = RunCase(c) && met;
    met = RunNetpbm(folder) && met;
    met = RunSpeed(folder) && met;
    return met ? 0 : 1;
}
