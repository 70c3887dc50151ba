// PNG encoding alone, of real stereograms at 800 x 600 and at A2 poster size (4961 x 7016):
// black-and-white random dots (1-bit grey), random dots in colour (a palette), textured (RGB).
// Each on one thread and on every core; the file size is the "bytes" counter. Then what a save
// adds to the encoding: the atomic write with its fsync, against the same bytes written and
// renamed without one, which is what the fsync costs.

#include "engine/Stereogram.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

namespace dotforge::bench {
namespace {

namespace fs = std::filesystem;

enum TKind { kRandomDots, kColouredDots, kTextured };
enum TSize { kScreen, kPoster };

TPicture Sphere(int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    const double radius = std::min(width, height) * 0.45;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / radius;
            const double dy = (y - height / 2.0) / radius;
            const double d2 = dx * dx + dy * dy;
            const auto v = static_cast<std::uint8_t>(d2 < 1 ? 100 + 155 * std::sqrt(1 - d2) : 0);
            bitmap.SetColor(x, y, {v, v, v});
        }
    return TPicture(std::move(bitmap));
}

TBitmap Render(TKind kind, TSize size) {
    const int width = size == kPoster ? 4961 : 800;
    const int height = size == kPoster ? 7016 : 600;
    TStereogram engine;
    engine.SetSizeLimit(TSizeLimit::slLarge);
    engine.SetDepthMap(Sphere(width, height));
    engine.SetWidth(width);
    engine.SetHeight(height);
    engine.SetFixedSeed(1);
    if (kind == kColouredDots) engine.SetRandomDotColor(TRandomDotColorType::dctRGB);
    if (kind == kTextured) {
        engine.SetStereoType(TStereoGramType::sgtTextured);
        engine.SetMaskMap(LoadPictureFile(fs::path(DOTFORGE_SAMPLES) / "stone.png"));
    }
    engine.Generate();
    return *engine.ResultPicture().Bitmap();
}

// Rendered once, when first asked for.
const TBitmap& Picture(TKind kind, TSize size) {
    static std::map<std::pair<TKind, TSize>, TBitmap> pictures;
    auto found = pictures.find({kind, size});
    if (found == pictures.end())
        found = pictures.emplace(std::pair{kind, size}, Render(kind, size)).first;
    return found->second;
}

void SetCounters(benchmark::State& state, const TBitmap& bitmap, std::size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * bitmap.Width() * bitmap.Height());
}

// Arguments: kind, size, threads (0: every core).
void EncodePngBench(benchmark::State& state) {
    const TBitmap& bitmap = Picture(TKind(state.range(0)), TSize(state.range(1)));
    const auto threads = static_cast<unsigned>(state.range(2));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = EncodePng(bitmap, std::nullopt, threads).size();
    SetCounters(state, bitmap, bytes);
}

struct TBenchFolder {
    fs::path path;
    TBenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "png-encode-bench-XXXXXX").string();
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

// Arguments: kind, size. Encoding, atomic write and fsync, as the programs save.
void SavePngBench(benchmark::State& state) {
    const TBitmap& bitmap = Picture(TKind(state.range(0)), TSize(state.range(1)));
    const fs::path path = Folder() / "saved.png";
    for (auto _ : state)
        SavePngFile(bitmap, path);
    SetCounters(state, bitmap, fs::file_size(path));
}

// Arguments: kind, size. The same, but written and renamed without an fsync.
void SavePngWithoutFsyncBench(benchmark::State& state) {
    const TBitmap& bitmap = Picture(TKind(state.range(0)), TSize(state.range(1)));
    const fs::path temporary = Folder() / "unsynced.tmp";
    const fs::path path = Folder() / "unsynced.png";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const TBytes png = EncodePng(bitmap);
        std::ofstream(temporary, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        fs::rename(temporary, path);
        bytes = png.size();
    }
    SetCounters(state, bitmap, bytes);
}

void AllPictures(benchmark::internal::Benchmark* bench, bool threads) {
    for (const int size : {kScreen, kPoster})
        for (const int kind : {kRandomDots, kColouredDots, kTextured}) {
            if (!threads) {
                bench->Args({kind, size});
                continue;
            }
            for (const int count : {1, 0})
                bench->Args({kind, size, count});
        }
}

BENCHMARK(EncodePngBench)
    ->ArgNames({"kind", "poster", "threads"})
    ->Apply([](auto* bench) { AllPictures(bench, true); }) -> Unit(benchmark::kMillisecond)
        -> UseRealTime();
BENCHMARK(SavePngBench)
    ->ArgNames({"kind", "poster"})
    ->Apply([](auto* bench) { AllPictures(bench, false); }) -> Unit(benchmark::kMillisecond)
        -> UseRealTime();
BENCHMARK(SavePngWithoutFsyncBench)
    ->ArgNames({"kind", "poster"})
    ->Apply([](auto* bench) { AllPictures(bench, false); }) -> Unit(benchmark::kMillisecond)
        -> UseRealTime();

} // namespace
} // namespace dotforge::bench
