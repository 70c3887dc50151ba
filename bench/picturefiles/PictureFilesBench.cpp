// Loading and saving a 1024 x 800 picture, the size of a typical stereogram, in each format.
// Saves include the flush to disk that makes them safe.

#include "BenchFolder.h"
#include "picturefiles/PictureFiles.h"
#include "picturefiles/PictureFormats.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace dotforge;
using dotforge::bench::BenchFolder;
namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 800;

// Like a textured stereogram: a random-dot strip 128 pixels wide repeated across each row,
// its repeats shifted where a bump in the middle stands out, over smooth shading.
TBitmap Stereogram() {
    constexpr int kStrip = 128;
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(kStrip) * kHeight);
    std::uint32_t seed = 1;
    for (std::uint8_t& dot : strip) {
        // A linear congruential generator that relies on unsigned wrap-around at 32 bits. The dot
        // comes from the top byte, cut to 0..63: the first seed, 134775814, has the top byte 8 and
        // gives the dot 8.
        seed = seed * 134775813u + 1;
        dot = static_cast<std::uint8_t>((seed >> 24) & 0x3F);
    }
    TBitmap bitmap(kWidth, kHeight, TPixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int dy = y - kHeight / 2;
            const int dx = x - kWidth / 2;
            // Inside a circle of radius 200 each further strip reads 6 columns further on, so the
            // pattern repeats every 122 pixels, not 128. In the middle row x = 538 reads strip
            // column (538 + 24) % 128 = 50, and so does x = 660 with its shift of 30.
            const int shift = dx * dx + dy * dy < 200 * 200 ? x / kStrip * 6 : 0;
            const std::uint8_t dot =
                strip[static_cast<std::size_t>(y) * kStrip + (x + shift) % kStrip];
            // No channel wraps: a dot is at most 63, x / 8 at most 127 and y / 8 at most 99, so
            // the sums stay within 190, 162 and 191.
            bitmap.SetColor(
                x, y,
                {std::uint8_t(dot + x / 8), std::uint8_t(dot + y / 8), std::uint8_t(dot + 128)});
        }
    return bitmap;
}

// The first call builds the picture; later calls return the same object.
const TBitmap& Picture() {
    static const TBitmap picture = Stereogram();
    return picture;
}

void Save(TPictureFormat format, const fs::path& path) {
    SavePictureFile(Picture(), path, format, 80, std::nullopt);
}

// Depends on the format alone, so loading and saving one format use the same file.
fs::path PathFor(TPictureFormat format) {
    return BenchFolder() / ("picture." + std::string(PictureFormatEntry(format).extensions[0]));
}

void BM_Save(benchmark::State& state, TPictureFormat format) {
    const fs::path path = PathFor(format);
    for (auto _ : state)
        Save(format, path);
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    // iterations() is a 64-bit count and comes first, so the product does not overflow int, as it
    // would from 2622 iterations on.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Load(benchmark::State& state, TPictureFormat format) {
    const fs::path path = PathFor(format);
    // Writes the file before the timed loop, so that loading does not depend on a save benchmark
    // having run.
    Save(format, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPictureFile(path));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// Depth pictures are grey, and PNG stores them as one channel: the loader's usual input.
void BM_LoadGreyPng(benchmark::State& state) {
    TBitmap depth(kWidth, kHeight, TPixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - kWidth / 2;
            const int dy = y - kHeight / 2;
            // 255 in the centre, falling with the squared distance: 300 pixels out it is 255 -
            // 90000 / 600 = 105. From about 391 pixels on the difference would be negative, and
            // max keeps it from wrapping to a bright level.
            const auto level =
                static_cast<std::uint8_t>(std::max(0, 255 - (dx * dx + dy * dy) / 600));
            depth.SetColor(x, y, {level, level, level});
        }
    const fs::path path = BenchFolder() / "depth.png";
    SavePngFile(depth, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPictureFile(path));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK_CAPTURE(BM_Load, bmp, TPictureFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, jpeg, TPictureFormat::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, png, TPictureFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGreyPng)->Unit(benchmark::kMillisecond);
// Without UseRealTime the item rate is based on CPU time, so waiting for the disk shows in the
// wall-clock column but not in the rate.
BENCHMARK_CAPTURE(BM_Save, bmp, TPictureFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, jpeg_q80, TPictureFormat::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, png, TPictureFormat::Png)->Unit(benchmark::kMillisecond);

} // namespace
