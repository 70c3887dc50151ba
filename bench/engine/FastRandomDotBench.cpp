#include "BenchDepthMaps.h"
#include "engine/Stereogram.h"

#include <benchmark/benchmark.h>

namespace dotforge::bench {
namespace {

void FastRandomDot(benchmark::State& state) {
    const TBlurType blur = BlurTypeFromOrdinal(static_cast<int>(state.range(0))).value();
    TStereogram engine;
    engine.SetDepthMap(SphereDepthMap(1024, 800));
    engine.SetWidth(1024);
    engine.SetHeight(800);
    engine.SetBlur(blur);
    engine.SetFixedSeed(1);
    engine.SetThreads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Generate());
    }
    const double pixels = 1024.0 * 800.0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments: blur, threads. Wall-clock time, so that the runs on 2 threads show the speed-up;
// heavy blur renders on one thread whatever the setting.
BENCHMARK(FastRandomDot)
    ->ArgsProduct({{Ordinal(TBlurType::blurNone), Ordinal(TBlurType::blurHeavy)}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dotforge::bench
