// PNG encoding alone, of real stereograms at 800 x 600 and at A2 poster size (4961 x 7016):
// black-and-white random dots (1-bit grey), random dots in colour (a palette), textured (RGB).
// Each on one thread and on every core; the file size is the "bytes" counter. Then what a save
// adds to the encoding: the atomic write with its fsync, against the same bytes written and
// renamed without one, which is what the fsync costs. The CPU column counts every thread.

#include "BenchDepthMaps.h"
#include "BenchFolder.h"
#include "engine/Stereogram.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace dotforge::bench {
namespace {

namespace fs = std::filesystem;

enum TKind { kRandomDots, kColouredDots, kTextured };
enum TSize { kScreen, kPoster };

TBitmap Render(TKind kind, TSize size) {
    const int width = size == kPoster ? 4961 : 800;
    const int height = size == kPoster ? 7016 : 600;
    TStereogram engine;
    engine.SetSizeLimit(TSizeLimit::slLarge);
    engine.SetDepthMap(SphereDepthMap(width, height));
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

// Arguments: kind, size. Encoding, atomic write and fsync, as the programs save.
void SavePngBench(benchmark::State& state) {
    const TBitmap& bitmap = Picture(TKind(state.range(0)), TSize(state.range(1)));
    const fs::path path = BenchFolder() / "saved.png";
    for (auto _ : state)
        SavePngFile(bitmap, path);
    SetCounters(state, bitmap, fs::file_size(path));
}

// Arguments: kind, size. The same, but written and renamed without an fsync.
void SavePngWithoutFsyncBench(benchmark::State& state) {
    const TBitmap& bitmap = Picture(TKind(state.range(0)), TSize(state.range(1)));
    const fs::path temporary = BenchFolder() / "unsynced.tmp";
    const fs::path path = BenchFolder() / "unsynced.png";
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

void EachPicture(benchmark::internal::Benchmark* bench) {
    for (const int size : {kScreen, kPoster})
        for (const int kind : {kRandomDots, kColouredDots, kTextured})
            bench->Args({kind, size});
}

void EachPictureAndThreads(benchmark::internal::Benchmark* bench) {
    for (const int size : {kScreen, kPoster})
        for (const int kind : {kRandomDots, kColouredDots, kTextured})
            for (const int threads : {1, 0})
                bench->Args({kind, size, threads});
}

BENCHMARK(EncodePngBench)
    ->ArgNames({"kind", "poster", "threads"})
    ->Apply(EachPictureAndThreads)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(SavePngBench)
    ->ArgNames({"kind", "poster"})
    ->Apply(EachPicture)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(SavePngWithoutFsyncBench)
    ->ArgNames({"kind", "poster"})
    ->Apply(EachPicture)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
} // namespace dotforge::bench
