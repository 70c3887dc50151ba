// A 1024 x 800 render of each kind, on one thread, built once on the x87 (extended_bench_x87) and
// once on the software extended type (extended_bench_soft). The floating steps run per run and
// per depth level, so the two should stay within a few per cent of each other.

#include "BenchDepthMaps.h"
#include "engine/Stereogram.h"

#include <benchmark/benchmark.h>

namespace dotforge::bench {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 800;

void Render(benchmark::State& state, TStereoGramType kind, TBlurType blur) {
    TStereogram engine;
    engine.SetStereoType(kind);
    engine.SetBlur(blur);
    engine.SetDepthMap(SphereDepthMap(kWidth, kHeight));
    if (kind == TStereoGramType::sgtColoredDot)
        engine.SetMaskMap(StripedTexture(kWidth, kHeight));
    else if (kind == TStereoGramType::sgtTextured)
        engine.SetMaskMap(StripedTexture(128, 128));
    engine.SetWidth(kWidth);
    engine.SetHeight(kHeight);
    engine.SetFixedSeed(1);
    engine.SetThreads(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Generate());
}

BENCHMARK_CAPTURE(Render, FastRandomDot, TStereoGramType::sgtFastRandomDot, TBlurType::blurNone);
BENCHMARK_CAPTURE(Render, FastRandomDotBlurred, TStereoGramType::sgtFastRandomDot,
                  TBlurType::blurHeavy);
BENCHMARK_CAPTURE(Render, ColoredDot, TStereoGramType::sgtColoredDot, TBlurType::blurNone);
BENCHMARK_CAPTURE(Render, RandomDotTextured, TStereoGramType::sgtRandomDotTextured,
                  TBlurType::blurNone);
BENCHMARK_CAPTURE(Render, Textured, TStereoGramType::sgtTextured, TBlurType::blurNone);

} // namespace
} // namespace dotforge::bench
