// Loading and saving a 1024 x 800 picture, the size of a typical stereogram, in each format.
// Saves include the flush to disk that makes them safe.

#include "picturefiles/PictureFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace dotforge;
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
        seed = seed * 134775813u + 1;
        dot = static_cast<std::uint8_t>((seed >> 24) & 0x3F);
    }
    TBitmap bitmap(kWidth, kHeight, TPixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int dy = y - kHeight / 2;
            const int dx = x - kWidth / 2;
            const int shift = dx * dx + dy * dy < 200 * 200 ? x / kStrip * 6 : 0;
            const std::uint8_t dot =
                strip[static_cast<std::size_t>(y) * kStrip + (x + shift) % kStrip];
            bitmap.SetColor(
                x, y,
                {std::uint8_t(dot + x / 8), std::uint8_t(dot + y / 8), std::uint8_t(dot + 128)});
        }
    return bitmap;
}

const TBitmap& Picture() {
    static const TBitmap picture = Stereogram();
    return picture;
}

// Files go to a fresh temporary folder, removed at exit.
struct TBenchFolder {
    fs::path path;
    TBenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "picturefiles-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TBenchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& Folder() {
    static const TBenchFolder folder;
    return folder.path;
}

void Save(TPictureFormat format, const fs::path& path) {
    switch (format) {
    case TPictureFormat::Bmp:
        SaveBmpFile(Picture(), path);
        break;
    case TPictureFormat::Jpeg:
        SaveJpegFile(Picture(), path, 80);
        break;
    case TPictureFormat::Png:
        SavePngFile(Picture(), path);
        break;
    }
}

fs::path PathFor(TPictureFormat format) {
    switch (format) {
    case TPictureFormat::Bmp:
        return Folder() / "picture.bmp";
    case TPictureFormat::Jpeg:
        return Folder() / "picture.jpg";
    case TPictureFormat::Png:
        return Folder() / "picture.png";
    }
    return {};
}

void BM_Save(benchmark::State& state, TPictureFormat format) {
    const fs::path path = PathFor(format);
    for (auto _ : state)
        Save(format, path);
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Load(benchmark::State& state, TPictureFormat format) {
    const fs::path path = PathFor(format);
    Save(format, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPictureFile(path));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK_CAPTURE(BM_Load, bmp, TPictureFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, jpeg, TPictureFormat::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, png, TPictureFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, bmp, TPictureFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, jpeg_q80, TPictureFormat::Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, png, TPictureFormat::Png)->Unit(benchmark::kMillisecond);

} // namespace
