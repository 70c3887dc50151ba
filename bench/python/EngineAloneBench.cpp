// The engine alone on the depth picture render_overhead.py hands dotforge.render, so that the
// script can state what the Python module adds. Each iteration does what one render() call does
// inside: a new engine, the depth picture, the settings, the run and the result picture.

#include "engine/SettingRules.h"
#include "engine/Stereogram.h"
#include "picturefiles/PictureFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace dotforge::bench {
namespace {

TPicture DepthPicture() {
    const char* path = std::getenv("DOTFORGE_BENCH_DEPTH");
    if (path == nullptr) {
        std::cerr << "DOTFORGE_BENCH_DEPTH names no depth picture (render_overhead.py sets it)\n";
        std::exit(2);
    }
    return LoadPictureFile(path);
}

void EngineAlone(benchmark::State& state) {
    static const TPicture depth = DepthPicture();
    TSettingValues settings;
    settings.StereoType = StereoGramTypeFromOrdinal(static_cast<int>(state.range(0)));
    settings.Oversampling = static_cast<std::int32_t>(state.range(1));
    for (auto _ : state) {
        TStereogram engine;
        engine.SetDepthMap(depth);
        ApplySettings(engine, settings);
        engine.SetFixedSeed(1);
        // One core: the figure to compare is the work, not how busy the other cores are.
        engine.SetThreads(1);
        benchmark::DoNotOptimize(engine.Generate());
        benchmark::DoNotOptimize(engine.ResultPicture().Bitmap());
    }
}

double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(EngineAlone)
    ->Args({Ordinal(TStereoGramType::sgtFastRandomDot), 1})
    ->Args({Ordinal(TStereoGramType::sgtRandomDotTextured), 4})
    // The same blocks render_overhead.py times: 15 of 10 runs, the fastest block's mean.
    ->Iterations(10)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dotforge::bench
