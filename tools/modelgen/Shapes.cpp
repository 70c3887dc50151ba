/*
 * Builds the sample meshes and a cube as plain lists of vertices and triangle indices. The knot
 * and the pawn are pushed as rings of equally many vertices, one ring after another, and Stitch
 * relies on that order to compute its indices. The tile is a height field over an open grid and
 * makes its own triangles. Their geometry is worked out in double and narrowed to float as each
 * vertex is stored.
 */
#include "Shapes.h"

#include <cmath>
#include <numbers>

namespace modelgen {
namespace {

constexpr double kPi = std::numbers::pi;

struct TV3 {
    double x, y, z;
};
TV3 operator-(TV3 a, TV3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TV3 operator+(TV3 a, TV3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
TV3 operator*(TV3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
TV3 Cross(TV3 a, TV3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Divides by the length unchecked, so the vector must not be zero.
TV3 Unit(TV3 a) {
    return a * (1 / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
}

TVertex Narrow(TV3 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Quads between ring i and ring i+1 of a grid of rings x around vertices; wrapRings closes the
// grid into a torus-like tube.
void Stitch(TShape& shape, int rings, int around, bool wrapRings) {
    const int last = wrapRings ? rings : rings - 1;
    for (int i = 0; i < last; ++i)
        for (int j = 0; j < around; ++j) {
            const auto a = static_cast<std::uint32_t>(i * around + j);
            // The modulo joins the last vertex of a ring to its first. With around = 72, i = 0 and
            // j = 71 the corners are a = 71, b = 0, c = 143, d = 72.
            const auto b = static_cast<std::uint32_t>(i * around + (j + 1) % around);
            const auto c = static_cast<std::uint32_t>(((i + 1) % rings) * around + j);
            const auto d =
                static_cast<std::uint32_t>(((i + 1) % rings) * around + (j + 1) % around);
            shape.triangles.push_back({a, c, b});
            shape.triangles.push_back({b, c, d});
        }
}

TV3 TrefoilAt(double t) {
    return {std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t)};
}

// The pawn's outline: radius at height, bottom to top, closed at both ends by radius 0.
constexpr std::array<std::array<double, 2>, 15> kPawnProfile{{{0, 0},
                                                              {1.00, 0},
                                                              {1.00, 0.18},
                                                              {0.85, 0.30},
                                                              {0.80, 0.42},
                                                              {0.55, 0.55},
                                                              {0.42, 1.20},
                                                              {0.62, 1.32},
                                                              {0.62, 1.40},
                                                              {0.36, 1.48},
                                                              {0.50, 1.72},
                                                              {0.55, 1.90},
                                                              {0.45, 2.12},
                                                              {0.25, 2.26},
                                                              {0, 2.30}}};

} // namespace

TShape TrefoilKnot(int steps, int around) {
    TShape shape;
    constexpr double kTube = 0.45;
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * kPi * i / steps;
        const TV3 centre = TrefoilAt(t);
        const TV3 tangent = Unit(TrefoilAt(t + 1e-4) - TrefoilAt(t - 1e-4));
        // The curve is never parallel to Z (its horizontal speed stays at 3 or more), so this
        // product cannot vanish. The frame depends on the tangent alone, so it returns to itself
        // after a full turn and the last ring meets ring 0 without a twist.
        const TV3 normal = Unit(Cross(tangent, TV3{0, 0, 1}));
        const TV3 binormal = Cross(tangent, normal);
        for (int j = 0; j < around; ++j) {
            const double a = 2 * kPi * j / around;
            shape.vertices.push_back(
                Narrow(centre + (normal * std::cos(a) + binormal * std::sin(a)) * kTube));
        }
    }
    Stitch(shape, steps, around, true);
    return shape;
}

TShape LathePawn(int around) {
    TShape shape;
    // A radius of 0 still gives a full ring of coincident vertices, because Stitch expects the
    // same number in each ring.
    for (const auto& [radius, height] : kPawnProfile)
        for (int j = 0; j < around; ++j) {
            const double a = 2 * kPi * j / around;
            shape.vertices.push_back(Narrow({radius * std::cos(a), radius * std::sin(a), height}));
        }
    Stitch(shape, static_cast<int>(kPawnProfile.size()), around, false);
    return shape;
}

TShape ReliefTile(int columns, int rows) {
    TShape shape;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // Both counts must be at least 2, or these divisions are by zero. Row 0 is the top
            // edge, y = 1.
            const double x = 2.0 * j / (columns - 1) - 1;
            const double y = 1 - 2.0 * i / (rows - 1);
            const double r = std::sqrt(x * x + y * y);
            // The positive half-waves give a mound at the centre and a ring from r = 1/2 to 5/6.
            // At 0.85 the cosine is already negative, so the cut leaves no step and only removes
            // the next wave near the corners.
            const double rings = std::max(0.0, std::cos(r * 3 * kPi)) * (r < 0.85 ? 0.12 : 0);
            const double ridges = 0.04 * std::sin(8 * kPi * x) * std::sin(8 * kPi * y);
            const double rim = std::max(std::abs(x), std::abs(y)) > 0.92 ? 0.1 : 0;
            shape.vertices.push_back(Narrow({x, y, rings + ridges + rim}));
        }
    // A row-major grid is a tube of rows rings that does not wrap, with around = columns; the
    // seam between the last and first column is not wanted, so stitch by hand.
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            const auto a = static_cast<std::uint32_t>(i * columns + j);
            const auto c = a + static_cast<std::uint32_t>(columns);
            shape.triangles.push_back({a, c, a + 1});
            shape.triangles.push_back({a + 1, c, c + 1});
        }
    return shape;
}

TShape Cube() {
    TShape shape;
    // Bits 0, 1 and 2 of the index choose the signs of x, y and z: corner 5 (binary 101) is (1,
    // -1, 1).
    for (int i = 0; i < 8; ++i)
        shape.vertices.push_back(
            {i & 1 ? 1.0F : -1.0F, i & 2 ? 1.0F : -1.0F, i & 4 ? 1.0F : -1.0F});
    // Corners run counterclockwise seen from outside, so the normals point outwards; keep that
    // order when editing.
    shape.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return shape;
}

} // namespace modelgen
