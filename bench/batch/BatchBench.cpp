// 200 render jobs of 800 x 600 through `dotforge-cli batch`, on 1 and on 2 jobs at once. Each
// iteration is one process run over the whole manifest, as a user would start it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace dotforge::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kJobs = 200;

fs::path Manifest() {
    static const fs::path manifest = [] {
        const fs::path folder = fs::temp_directory_path() / "dotforge-batch-bench";
        fs::create_directories(folder);
        const fs::path path = folder / "jobs.jsonl";
        std::ofstream out(path);
        const std::string depth = std::string(DOTFORGE_SAMPLES) + "/torus.png";
        for (int i = 0; i < kJobs; ++i)
            out << R"({"depth": ")" << depth << R"(", "output": ")"
                << (folder / ("out" + std::to_string(i) + ".png")).string()
                << R"(", "width": 800, "height": 600, "seed": )" << i << "}\n";
        return path;
    }();
    return manifest;
}

void Batch(benchmark::State& state) {
    const std::string command = std::string(DOTFORGE_CLI) + " batch --quiet --force --jobs " +
                                std::to_string(state.range(0)) + " " + Manifest().string() +
                                " 2>/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
    state.counters["jobs_per_s"] =
        benchmark::Counter(double{kJobs} * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(Batch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace dotforge::bench
