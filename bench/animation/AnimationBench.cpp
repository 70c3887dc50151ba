// A 36-frame turntable of a bundled model, 800 x 600, textured at oversampling 4, to lossless
// WebP: rendering timed apart from encoding, on one thread and on two. Target: rendering on two
// threads at least 1.7 times as fast as on one. And 200 frames of 1024 x 800 to GIF with the
// process's peak memory reported, which must stay under 300 MB and not grow with the frames.
//
// Run the GIF benchmarks one at a time (--benchmark_filter) to read each peak on its own: the
// peak of a process only grows.

#include "animation/AnimationRun.h"
#include "picturefiles/PictureFiles.h"
#include "scene/ModelFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include <sys/resource.h>

namespace {

using namespace dotforge;
using namespace dotforge::animation;
namespace fs = std::filesystem;

constexpr int kTurntableFrames = 36;

const fs::path kSamples = DOTFORGE_SAMPLES;

std::unique_ptr<IDepthFrames> Turntable(int frames, int width, int height, int threads) {
    static const auto model =
        std::make_shared<const scene::TModel>(scene::LoadModelFile(kSamples / "pawn.stl"));
    scene::TModelView view;
    view.pitch = 20;
    return TurntableFrames(model, width, height, view, {}, {frames, 360, threads});
}

TAnimationRun TexturedRun(int threads, int width, int height) {
    static const TPicture texture = LoadPictureFile(kSamples / "stone.png");
    TAnimationRun run;
    run.setUp = [width, height](TStereogram& engine, const TPicture& depth) {
        engine.SetSizeLimit(TSizeLimit::slLarge);
        engine.SetDepthMap(depth);
        engine.SetMaskMap(texture);
        engine.SetStereoType(TStereoGramType::sgtTextured);
        engine.SetOversampling(4);
        engine.SetWidth(width);
        engine.SetHeight(height);
    };
    run.seed = 1;
    run.threads = threads;
    return run;
}

class TDiscard : public IFrameWriter {
  public:
    void Add(const TBitmap& frame) override { benchmark::DoNotOptimize(frame.Row(0).data()); }
    void Finish() override {}
};

class TKeep : public IFrameWriter {
  public:
    void Add(const TBitmap& frame) override { frames.push_back(frame); }
    void Finish() override {}
    std::vector<TBitmap> frames;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / ("dotforge-bench-" + std::to_string(getpid()) + name);
}

// The depth pictures are made as part of each frame's work, as the command does.
void BM_TurntableRender(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const std::unique_ptr<IDepthFrames> frames = Turntable(kTurntableFrames, 800, 600, threads);
        TDiscard discard;
        RenderAnimation(*frames, TexturedRun(threads, 800, 600), {&discard}, {});
    }
    state.counters["time_per_frame"] =
        benchmark::Counter(kTurntableFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_TurntableRender)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TurntableLosslessWebpEncode(benchmark::State& state) {
    const std::unique_ptr<IDepthFrames> frames = Turntable(kTurntableFrames, 800, 600, 2);
    TKeep rendered;
    RenderAnimation(*frames, TexturedRun(2, 800, 600), {&rendered}, {});
    const fs::path path = Scratch(".webp");
    for (auto _ : state) {
        const std::unique_ptr<IFrameWriter> writer =
            AnimationFile(path, TAnimationFormat::Webp, {});
        for (const TBitmap& frame : rendered.frames)
            writer->Add(frame);
        writer->Finish();
    }
    state.counters["time_per_frame"] =
        benchmark::Counter(kTurntableFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
    state.counters["file_kB"] = static_cast<double>(fs::file_size(path)) / 1000;
    fs::remove(path);
}
BENCHMARK(BM_TurntableLosslessWebpEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Black-and-white dots: the GIF stores them exactly, no quantising.
void BM_LargeGif(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path path = Scratch(".gif");
    for (auto _ : state) {
        const std::unique_ptr<IDepthFrames> frames = Turntable(count, 1024, 800, 2);
        TAnimationRun run;
        run.setUp = [](TStereogram& engine, const TPicture& depth) {
            engine.SetDepthMap(depth);
            engine.SetWidth(1024);
            engine.SetHeight(800);
        };
        run.threads = 2;
        const std::unique_ptr<IFrameWriter> writer = AnimationFile(path, TAnimationFormat::Gif, {});
        RenderAnimation(*frames, run, {writer.get()}, {});
    }
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    fs::remove(path);
}
BENCHMARK(BM_LargeGif)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
