// Whole-process time and peak memory of dotforge-cli against Netpbm's pamstereogram piped into
// pnmtopng, making the same kind of picture at the same size from the same depth picture: random
// dots at 800 x 600, textured at 800 x 600 with the same pattern, and random dots on an A2 poster
// at 300 DPI (4961 x 7016, the large size limit). Each iteration runs one pair, the two in turn
// first, so that load on the machine falls on both alike; the counters are the medians over the
// pairs and their ratio (the target is at most 0.5), and the largest resident set of each.

#include "ChildProcess.h"
#include "picturefiles/PictureFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dotforge::bench {
namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / "dotforge-versus-netpbm";
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// A dome with a stepped ring, filling the shorter side: the same for both programs.
std::uint8_t DepthAt(int x, int y, int width, int height) {
    const double radius = std::min(width, height) * 0.4;
    const double dx = (x - width / 2.0) / radius;
    const double dy = (y - height / 2.0) / radius;
    const double r2 = dx * dx + dy * dy;
    if (r2 < 1) return static_cast<std::uint8_t>(100 + 155 * std::sqrt(1 - r2));
    return r2 < 1.4 ? 60 : 0;
}

// The picture as PNG for us and as binary PGM or PPM for Netpbm; kept between runs, as making a
// poster-sized PNG takes a while.
void WriteBoth(const TBitmap& bitmap, const fs::path& png, const fs::path& netpbm, bool grey) {
    if (fs::exists(png) && fs::exists(netpbm)) return;
    std::ofstream out(netpbm, std::ios::binary);
    out << (grey ? "P5\n" : "P6\n") << bitmap.Width() << ' ' << bitmap.Height() << "\n255\n";
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TDibColor c = bitmap.GetColor(x, y);
            if (grey) {
                out.put(static_cast<char>(c.r));
            } else {
                const char rgb[3] = {static_cast<char>(c.r), static_cast<char>(c.g),
                                     static_cast<char>(c.b)};
                out.write(rgb, 3);
            }
        }
    SavePngFile(bitmap, png);
}

std::string DepthFiles(int width, int height) {
    const std::string stem =
        (Folder() / ("depth-" + std::to_string(width) + "x" + std::to_string(height))).string();
    if (!fs::exists(stem + ".png") || !fs::exists(stem + ".pgm")) {
        TBitmap depth(width, height, TPixelFormat::pf24bit);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t v = DepthAt(x, y, width, height);
                depth.SetColor(x, y, {v, v, v});
            }
        WriteBoth(depth, stem + ".png", stem + ".pgm", true);
    }
    return stem;
}

// The sample texture, as a pattern file for pamstereogram.
std::string PatternFiles() {
    const std::string stem = (Folder() / "stone").string();
    const TPicture stone = LoadPictureFile(fs::path(DOTFORGE_SAMPLES) / "stone.png");
    WriteBoth(*stone.Bitmap(), stem + ".png", stem + ".ppm", false);
    return stem;
}

struct TVersus {
    int width = 0;
    int height = 0;
    std::vector<std::string> dotforge; // arguments after "render"
    std::string netpbm;                // pamstereogram's options before the depth file
};

std::vector<std::string> DotforgeCommand(const TVersus& versus, const std::string& depth) {
    std::vector<std::string> command = {DOTFORGE_CLI, "render", "-q",          "--seed",
                                        "1",          "-d",     depth + ".png"};
    command.insert(command.end(), versus.dotforge.begin(), versus.dotforge.end());
    command.insert(command.end(), {"-o", (Folder() / "dotforge.png").string()});
    return command;
}

std::vector<std::string> NetpbmCommand(const TVersus& versus, const std::string& depth) {
    return {"/bin/sh", "-c",
            "pamstereogram " + versus.netpbm + " " + depth + ".pgm | pnmtopng > " +
                (Folder() / "netpbm.png").string()};
}

void VersusNetpbm(benchmark::State& state, const TVersus& versus) {
    const std::string depth = DepthFiles(versus.width, versus.height);
    const std::vector<std::string> ours = DotforgeCommand(versus, depth);
    const std::vector<std::string> theirs = NetpbmCommand(versus, depth);
    std::vector<double> ourTimes, theirTimes, ourCpu, theirCpu;
    long ourPeak = 0, theirPeak = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        TChildRun us, them;
        if (oursFirst) {
            us = RunChild(ours);
            them = RunChild(theirs);
        } else {
            them = RunChild(theirs);
            us = RunChild(ours);
        }
        oursFirst = !oursFirst;
        if (!us.succeeded || !them.succeeded) {
            state.SkipWithError(us.succeeded ? "pamstereogram failed (installed by "
                                               "scripts/install-deps?)"
                                             : "dotforge-cli failed");
            return;
        }
        state.SetIterationTime(us.seconds);
        ourTimes.push_back(us.seconds);
        theirTimes.push_back(them.seconds);
        ourCpu.push_back(us.cpuSeconds);
        theirCpu.push_back(them.cpuSeconds);
        ourPeak = std::max(ourPeak, us.peakKilobytes);
        theirPeak = std::max(theirPeak, them.peakKilobytes);
    }
    const double pixels = double(versus.width) * versus.height;
    state.counters["dotforge_ms"] = 1000 * Median(ourTimes);
    state.counters["netpbm_ms"] = 1000 * Median(theirTimes);
    state.counters["ratio"] = Median(ourTimes) / Median(theirTimes);
    // On a busy machine the processor time tells more than the wall-clock time.
    state.counters["dotforge_cpu_ms"] = 1000 * Median(ourCpu);
    state.counters["netpbm_cpu_ms"] = 1000 * Median(theirCpu);
    state.counters["cpu_ratio"] = Median(ourCpu) / Median(theirCpu);
    state.counters["dotforge_peak_MB"] = ourPeak / 1024.0;
    state.counters["netpbm_peak_MB"] = theirPeak / 1024.0;
    state.counters["dotforge_peak_bytes_per_pixel"] = ourPeak * 1024.0 / pixels;
}

const TVersus kRandomDots{800, 600, {}, ""};
const TVersus kTextured{800,
                        600,
                        {"--kind", "textured", "-t", PatternFiles() + ".png"},
                        "-patfile " + PatternFiles() + ".ppm"};
const TVersus kPoster{4961, 7016, {"--paper", "a2", "--dpi", "300"}, "-dpi 300"};

BENCHMARK_CAPTURE(VersusNetpbm, random_dots_800x600, kRandomDots)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VersusNetpbm, textured_800x600, kTextured)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VersusNetpbm, random_dots_a2_poster, kPoster)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dotforge::bench
