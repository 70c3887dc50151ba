// A binary STL of a million triangles to a 1024 x 800 depth picture, loading and rasterising
// timed apart, and text to a depth picture of the same size. Targets: the whole depth command
// under 2 s, the rasteriser under 100 ms at supersample 3, text under 50 ms.

#include "BoundingSphere.h"
#include "Camera.h"
#include "Rasteriser.h"
#include "scene/ModelDepth.h"
#include "scene/ModelFile.h"
#include "scene/TextDepth.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include <unistd.h>

namespace {

using namespace dotforge;
using namespace dotforge::scene;
namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 800;

// A torus of 1000 x 500 quads: 1,000,000 triangles, as a fine print model would have.
TModel Torus() {
    // Vertices are stored tube ring by tube ring, so the one at step i around and j along the tube
    // has index i * kTube + j. The triangles below count on that order.
    constexpr int kAround = 1000;
    constexpr int kTube = 500;
    TModel model;
    model.up = TUpAxis::Z;
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kTube; ++j) {
            const double u = 2 * std::numbers::pi * i / kAround;
            const double v = 2 * std::numbers::pi * j / kTube;
            // Distance from the axis: a ring of radius 3 with a tube whose half width swings
            // between 0.9 and 1.1, nine times around.
            const double r = 3 + std::cos(v) * (1 + 0.1 * std::sin(9 * u));
            model.mesh.vertices.push_back({static_cast<float>(r * std::cos(u)),
                                           static_cast<float>(r * std::sin(u)),
                                           static_cast<float>(std::sin(v))});
        }
    for (std::uint32_t i = 0; i < kAround; ++i)
        for (std::uint32_t j = 0; j < kTube; ++j) {
            // The remainders close the surface in both directions. For the last quad, i = 999 and
            // j = 499, they give a = 499999, b = 499500, c = 499 and d = 0; without them the
            // indices would run past the 500,000 vertices.
            const std::uint32_t a = i * kTube + j, b = i * kTube + (j + 1) % kTube;
            const std::uint32_t c = ((i + 1) % kAround) * kTube + j;
            const std::uint32_t d = ((i + 1) % kAround) * kTube + (j + 1) % kTube;
            // The two halves run along their shared edge in opposite directions, c to b and then b
            // to c, so both face the same way.
            model.mesh.triangles.push_back({a, c, b});
            model.mesh.triangles.push_back({b, c, d});
        }
    return model;
}

// Binary STL is an 80-byte header, a 32-bit count and 50 bytes a triangle, here 50,000,084 bytes
// in all. Numbers go out in the machine's own byte order, which is the format's on a little-endian
// machine.
void WriteBinaryStl(const TModel& model, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    // Spaces, since many readers take a file that begins with "solid" for the text form of STL.
    out << std::string(80, ' ');
    const auto count = static_cast<std::uint32_t>(model.mesh.triangles.size());
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& t : model.mesh.triangles) {
        // The first three floats are the normal, left at zero. The corners follow at 3, 6 and 9.
        float record[12] = {};
        for (int k = 0; k < 3; ++k) {
            const TVec3f v = model.mesh.vertices[t[k]];
            record[3 + 3 * k] = v.x;
            record[4 + 3 * k] = v.y;
            record[5 + 3 * k] = v.z;
        }
        out.write(reinterpret_cast<const char*>(record), sizeof record);
        // The two attribute bytes that end each record. Without them every later triangle would be
        // read from the wrong place.
        out.write("\0\0", 2);
    }
}

// The first call builds the torus and writes it; later calls only return the path. The process id
// in the name keeps two runs at the same time from sharing a file.
const fs::path& StlFile() {
    static const fs::path path = [] {
        const fs::path p =
            fs::temp_directory_path() / ("dotforge-bench-" + std::to_string(getpid()) + ".stl");
        WriteBinaryStl(Torus(), p);
        return p;
    }();
    return path;
}

void BM_LoadBinaryStl(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadModelFile(StlFile()));
}
// At least three seconds of loads, so that a slow one is still averaged over several rounds.
BENCHMARK(BM_LoadBinaryStl)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same file and the same minimum time as the plain load, so the gap between the two results is
// what the isolation costs.
void BM_LoadBinaryStlInChild(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadModelFileIsolated(StlFile(), std::chrono::seconds(60)));
}
BENCHMARK(BM_LoadBinaryStlInChild)->Unit(benchmark::kMillisecond)->MinTime(3);

// The z-buffer alone, from projected vertices: the part the 100 ms target is for.
void BM_Rasterise(benchmark::State& state) {
    // Loading, the sphere and the projection all come before the loop, which keeps them out of the
    // measured time.
    const TModel model = LoadModelFile(StlFile());
    const TSphere sphere = BoundingSphere(model.mesh.vertices);
    const TCamera camera(sphere, model.up, {.pitch = 30}, kWidth, kHeight);
    std::vector<TProjected> projected;
    for (const TVec3f v : model.mesh.vertices)
        projected.push_back(camera.Project(v));
    const int supersample = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Rasterise(projected, model.mesh.triangles, kWidth, kHeight, supersample));
}
// The argument is the supersample: 1 to compare with, 3 for the target.
BENCHMARK(BM_Rasterise)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Sphere, projection, z-buffer and the grey mapping: everything after loading.
void BM_ModelDepthPicture(benchmark::State& state) {
    const TModel model = LoadModelFile(StlFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(ModelDepthPicture(model, kWidth, kHeight, {.pitch = 30}, {}));
}
BENCHMARK(BM_ModelDepthPicture)->Unit(benchmark::kMillisecond);

void BM_TextDepth(benchmark::State& state) {
    // Argument 0 measures the flat profile, 1 the round one.
    const TTextStyle style{.profile = state.range(0) ? TTextProfile::Round : TTextProfile::Flat};
    for (auto _ : state)
        benchmark::DoNotOptimize(TextDepthPicture("Hidden\nWords", kWidth, kHeight, style));
}
BENCHMARK(BM_TextDepth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // spoil a finished run.
    std::error_code ignored;
    fs::remove(StlFile(), ignored);
    return 0;
}
