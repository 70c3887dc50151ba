// The z-buffer. Its conventions, in one place:
// - Screen space: x to the right, y down. Sample (i, j) of the grid has its centre at
//   (i + 0.5, j + 0.5) in sample units; a pixel holds supersample x supersample of them.
// - Vertices are snapped to 1/256 of a sample, so that the edge functions are exact integers:
//   no sample falls through the crack between two triangles that share an edge, and the same
//   input draws the same samples on any machine.
// - A sample on an edge belongs to the triangle (every triangle that has it there): the key of
//   a shared edge is the same from either side up to rounding, and the smaller one wins.
// - Keys grow with distance; a sample keeps the smallest key drawn over it, so the order the
//   triangles come in does not change the result. kEmpty marks a sample nothing covers.
// - Both windings are drawn: models do not agree which way their faces point.
// - The key is interpolated as a plane in screen space, from the first vertex, so that a
//   triangle whose vertices share a key gives exactly that key everywhere.

#include "Rasteriser.h"

#include "HalfAwayRounding.h"

#include <algorithm>
#include <cmath>

namespace dotforge::scene {
namespace {

constexpr std::int64_t kSubSample = 256; // 1 << 8
// Triangles drawn between two looks at the stop token: a few milliseconds' work at most.
constexpr std::size_t kTrianglesPerBatch = 4096;

struct TFixedVertex {
    std::int64_t x;
    std::int64_t y;
    double key;
};

// One edge function, e(x, y) = a * x + b * y + c over fixed-point sample centres, stepped by
// whole samples.
struct TEdge {
    std::int64_t stepX;
    std::int64_t stepY;
    std::int64_t atOrigin; // at the centre of the box's first sample
};

struct TTriangleSetup {
    std::array<TEdge, 3> edges;
    int left, top, right, bottom;  // the box in samples, inclusive, clipped to the grid
    double key0, keyPerX, keyPerY; // the key plane, from the box's first sample centre
};

// Projected vertices stay within the sphere's silhouette, well inside this; the clamp only keeps
// the edge functions' products within 64 bits whatever comes in.
constexpr double kFarOff = double{1 << 28};

std::int64_t Snap(double samples) {
    return RoundHalfAway(std::clamp(samples * kSubSample, -kFarOff, kFarOff));
}

TFixedVertex ToFixed(const TProjected& p, int supersample) {
    return {Snap(p.x * supersample), Snap(p.y * supersample), p.key};
}

std::int64_t SampleCentre(int index) {
    return index * kSubSample + kSubSample / 2;
}

// The edge from a to b, positive on the side where the third vertex lies when the triangle's
// signed area is positive.
TEdge EdgeOf(const TFixedVertex& a, const TFixedVertex& b, int left, int top) {
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    const std::int64_t e = (SampleCentre(left) - a.x) * dy - (SampleCentre(top) - a.y) * dx;
    return {dy * kSubSample, -dx * kSubSample, e};
}

// Returns false for a triangle that covers no sample of the grid or has no area.
bool SetUpTriangle(const std::array<TFixedVertex, 3>& v, int gridWidth, int gridHeight,
                   TTriangleSetup& t) {
    const std::int64_t area =
        (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
    if (area == 0) return false;
    const auto [minX, maxX] = std::minmax({v[0].x, v[1].x, v[2].x});
    const auto [minY, maxY] = std::minmax({v[0].y, v[1].y, v[2].y});
    // Samples whose centres (i * 256 + 128) lie within [min, max]; >> floors (C++20).
    auto firstAtOrAbove = [](std::int64_t f) { return (f - kSubSample / 2 + kSubSample - 1) >> 8; };
    auto lastAtOrBelow = [](std::int64_t f) { return (f - kSubSample / 2) >> 8; };
    t.left = static_cast<int>(std::max<std::int64_t>(0, firstAtOrAbove(minX)));
    t.top = static_cast<int>(std::max<std::int64_t>(0, firstAtOrAbove(minY)));
    t.right = static_cast<int>(std::min<std::int64_t>(gridWidth - 1, lastAtOrBelow(maxX)));
    t.bottom = static_cast<int>(std::min<std::int64_t>(gridHeight - 1, lastAtOrBelow(maxY)));
    if (t.left > t.right || t.top > t.bottom) return false;

    // Edge i faces vertex i, where it is -area: inside is e >= 0 once the sign is turned.
    const int sign = area > 0 ? -1 : 1;
    for (int i = 0; i < 3; ++i) {
        TEdge e = EdgeOf(v[(i + 1) % 3], v[(i + 2) % 3], t.left, t.top);
        t.edges[i] = {sign * e.stepX, sign * e.stepY, sign * e.atOrigin};
    }
    const double x1 = static_cast<double>(v[1].x - v[0].x),
                 y1 = static_cast<double>(v[1].y - v[0].y);
    const double x2 = static_cast<double>(v[2].x - v[0].x),
                 y2 = static_cast<double>(v[2].y - v[0].y);
    const double k1 = v[1].key - v[0].key, k2 = v[2].key - v[0].key;
    const double a = static_cast<double>(area);
    t.keyPerX = (k1 * y2 - k2 * y1) / a * kSubSample;
    t.keyPerY = (k2 * x1 - k1 * x2) / a * kSubSample;
    t.key0 = v[0].key +
             t.keyPerX * (static_cast<double>(SampleCentre(t.left) - v[0].x) / kSubSample) +
             t.keyPerY * (static_cast<double>(SampleCentre(t.top) - v[0].y) / kSubSample);
    return true;
}

void TestAndWrite(float& stored, double key) {
    const float k = static_cast<float>(key);
    if (k < stored) stored = k;
}

// The edge values in locals of their own, so that they stay in registers in the inner loop.
void WalkBox(const TTriangleSetup& t, TDepthSamples& grid) {
    std::int64_t row0 = t.edges[0].atOrigin, row1 = t.edges[1].atOrigin, row2 = t.edges[2].atOrigin;
    for (int y = t.top; y <= t.bottom; ++y) {
        std::int64_t e0 = row0, e1 = row1, e2 = row2;
        float* row = grid.keys.data() + static_cast<std::size_t>(y) * grid.width;
        const double rowKey = t.key0 + t.keyPerY * (y - t.top);
        double step = 0;
        for (int x = t.left; x <= t.right; ++x, step += 1) {
            if ((e0 | e1 | e2) >= 0) TestAndWrite(row[x], rowKey + t.keyPerX * step);
            e0 += t.edges[0].stepX;
            e1 += t.edges[1].stepX;
            e2 += t.edges[2].stepX;
        }
        row0 += t.edges[0].stepY;
        row1 += t.edges[1].stepY;
        row2 += t.edges[2].stepY;
    }
}

} // namespace

std::optional<TDepthSamples> Rasterise(std::span<const TProjected> vertices,
                                       std::span<const std::array<std::uint32_t, 3>> triangles,
                                       int pixelWidth, int pixelHeight, int supersample,
                                       TStopToken stop) {
    TDepthSamples grid{pixelWidth * supersample, pixelHeight * supersample, supersample, {}};
    grid.keys.assign(static_cast<std::size_t>(grid.width) * grid.height, TDepthSamples::kEmpty);
    // Vertices that triangles share (a closed mesh has each in six) are snapped once, in a pass
    // of their own. A model that repeats them for every triangle is snapped corner by corner:
    // there, a vertex array as large again would cost more to fill than it saves.
    const bool shared = vertices.size() * 2 <= triangles.size() * 3;
    std::vector<TFixedVertex, TBigAllocator<TFixedVertex>> snapped;
    if (shared) {
        snapped.reserve(vertices.size());
        for (const TProjected& vertex : vertices)
            snapped.push_back(ToFixed(vertex, supersample));
    }
    const auto corner = [&](std::uint32_t index) {
        return shared ? snapped[index] : ToFixed(vertices[index], supersample);
    };
    TTriangleSetup setup{};
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (i % kTrianglesPerBatch == 0 && stop.stop_requested()) return std::nullopt;
        const auto& triangle = triangles[i];
        const std::array<TFixedVertex, 3> v{corner(triangle[0]), corner(triangle[1]),
                                            corner(triangle[2])};
        if (SetUpTriangle(v, grid.width, grid.height, setup)) WalkBox(setup, grid);
    }
    return grid;
}

} // namespace dotforge::scene
