// Whole-process time of an A2 poster at 300 DPI (4961 x 7016, fast random-dot, PNG out):
// dotforge-cli against Netpbm's pamstereogram piped into pnmtopng, on the same depth picture.
// Each iteration is one process run, as a user would start it; compare the two real times.

#include "picturefiles/PictureFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace dotforge::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4961;
constexpr int kHeight = 7016;

// A smooth dome with a stepped ring: what posters of depth maps usually hold.
std::uint8_t DepthAt(int x, int y) {
    const double dx = (x - kWidth / 2.0) / (kWidth * 0.4);
    const double dy = (y - kHeight / 2.0) / (kWidth * 0.4);
    const double r2 = dx * dx + dy * dy;
    if (r2 < 1) return static_cast<std::uint8_t>(100 + 155 * std::sqrt(1 - r2));
    return r2 < 1.4 ? 60 : 0;
}

struct TPosterFiles {
    fs::path folder = fs::temp_directory_path() / "dotforge-poster-bench";
    fs::path png = folder / "depth.png";
    fs::path pgm = folder / "depth.pgm";

    TPosterFiles() {
        fs::create_directories(folder);
        if (fs::exists(png) && fs::exists(pgm)) return;
        TBitmap depth(kWidth, kHeight, TPixelFormat::pf24bit);
        std::ofstream grey(pgm, std::ios::binary);
        grey << "P5\n" << kWidth << ' ' << kHeight << "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t v = DepthAt(x, y);
                depth.SetColor(x, y, TDibColor{v, v, v});
                grey.put(static_cast<char>(v));
            }
        SavePngFile(depth, png);
    }
};

const TPosterFiles& Files() {
    static const TPosterFiles files;
    return files;
}

void RunShell(benchmark::State& state, const std::string& command) {
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
    state.counters["pixels"] = double{kWidth} * kHeight;
}

void DotforgePoster(benchmark::State& state) {
    const TPosterFiles& files = Files();
    RunShell(state, std::string(DOTFORGE_CLI) + " render --paper a2 --dpi 300 -q --seed 1 -d " +
                        files.png.string() + " -o " + (files.folder / "dotforge.png").string());
}

void PamstereogramPoster(benchmark::State& state) {
    const TPosterFiles& files = Files();
    RunShell(state, "pamstereogram -dpi 300 " + files.pgm.string() + " | pnmtopng > " +
                        (files.folder / "netpbm.png").string());
}

BENCHMARK(DotforgePoster)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(PamstereogramPoster)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
} // namespace dotforge::bench
