/*
 * Times whole Generate calls for textured, random-dot textured and coloured-dot stereograms over a
 * 1024 x 800 sphere depth map. Each benchmark sets up one engine before the timed loop and hands
 * it to RunGenerations, which sets the thread count, runs the loop and turns the time into a cost
 * per column. The seed is fixed, so that runs do not differ by their random numbers.
 */
#include "BenchDepthMaps.h"
#include "engine/Stereogram.h"

#include <benchmark/benchmark.h>

namespace dotforge::bench {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 800;

// Runs whole generations on the given threads; the figure to read is
// ns_per_os_column, the wall-clock time per oversampled column of every row.
void RunGenerations(benchmark::State& state, TStereogram& engine, int oversampling,
                    std::int64_t threads) {
    engine.SetThreads(static_cast<int>(threads));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Generate());
    }
    const double columns = double{kWidth} * oversampling * kHeight;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * columns));
    // The rate is columns * 1e-9 * iterations / seconds, and kInvert turns it into nanoseconds per
    // column. At oversampling 4 there are 1024 * 4 * 800 = 3276800 columns, so an iteration of
    // 32.768 ms reads as 10.
    state.counters["ns_per_os_column"] =
        benchmark::Counter(columns * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void Textured(benchmark::State& state) {
    const auto oversampling = static_cast<int>(state.range(0));
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(oversampling);
    engine.SetDepthMap(SphereDepthMap(kWidth, kHeight));
    engine.SetMaskMap(StripedTexture(128, 128));
    engine.SetWidth(kWidth);
    engine.SetHeight(kHeight);
    engine.SetFixedSeed(1);
    RunGenerations(state, engine, oversampling, state.range(1));
}

void RandomDotTextured(benchmark::State& state) {
    const auto oversampling = static_cast<int>(state.range(0));
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtRandomDotTextured);
    engine.SetOversampling(oversampling);
    engine.SetRandomDotColor(TRandomDotColorType::dctRGB);
    engine.SetDepthMap(SphereDepthMap(kWidth, kHeight));
    engine.SetWidth(kWidth);
    engine.SetHeight(kHeight);
    engine.SetFixedSeed(1);
    RunGenerations(state, engine, oversampling, state.range(1));
}

void ColoredDot(benchmark::State& state) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtColoredDot);
    engine.SetDepthMap(SphereDepthMap(kWidth, kHeight));
    engine.SetMaskMap(StripedTexture(kWidth, kHeight));
    engine.SetWidth(kWidth); // follows the depth map
    engine.SetHeight(kHeight);
    engine.SetFixedSeed(1);
    // This benchmark sets no oversampling, so the factor 1 makes the figure a cost per output
    // pixel; the thread count is its only argument.
    RunGenerations(state, engine, 1, state.range(0));
}

// Arguments: oversampling, threads. Coloured dots render on one thread whatever the setting.
BENCHMARK(Textured)->ArgsProduct({{4, 8}, {1, 2}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RandomDotTextured)
    ->ArgsProduct({{4}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ColoredDot)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dotforge::bench
