// The bounding sphere decides where every model lands; too big a sphere shrinks the model.

#include "BoundingSphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace dotforge::scene {
namespace {

// Three independent normal values give a direction with no preferred axis, so dividing by the
// length spreads the points evenly over the sphere. The centre (3, -2, 7) is off the origin, so a
// sphere wrongly centred there would show. The generator is passed by reference, so a second call
// continues the sequence and does not repeat it.
std::vector<TVec3f> OnSphere(int count, double radius, std::mt19937& random) {
    std::normal_distribution<double> normal;
    std::vector<TVec3f> points;
    for (int i = 0; i < count; ++i) {
        double v[3] = {normal(random), normal(random), normal(random)};
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        points.push_back({static_cast<float>(3 + radius * v[0] / length),
                          static_cast<float>(-2 + radius * v[1] / length),
                          static_cast<float>(7 + radius * v[2] / length)});
    }
    return points;
}

// The true radius needed around the given centre, measured independently of the code under test; 0
// for no points.
double Farthest(const std::vector<TVec3f>& points, TPoint3 c) {
    double far = 0;
    for (const TVec3f p : points)
        far = std::max(far, std::hypot(p.x - c.x, p.y - c.y, p.z - c.z));
    return far;
}

struct TSphereCase {
    const char* name;
    std::vector<TVec3f> points;
    // Known from geometry, not computed by the code under test. For the obtuse triangle it is half
    // the longest side, 2: the third corner lies only 0.5 from that side's middle, whereas the
    // circle through all three corners would have radius 4.25.
    double radius; // the smallest enclosing sphere's
};

void PrintTo(const TSphereCase& c, std::ostream* os) {
    *os << c.name;
}

// The 5000 inner points share the shell's centre and must not affect the answer. The 20000 outer
// ones are dense enough for 5 to serve as the expected radius.
TSphereCase ShellWithInside() {
    std::mt19937 random(7);
    std::vector<TVec3f> points = OnSphere(20000, 5, random);
    const std::vector<TVec3f> inside = OnSphere(5000, 2, random);
    points.insert(points.end(), inside.begin(), inside.end());
    return {"ShellWithInside", points, 5};
}

class Spheres : public ::testing::TestWithParam<TSphereCase> {};

TEST_P(Spheres, AreTheSmallestWithinATenthOfAPercentAndEncloseAll) {
    const TSphereCase& c = GetParam();
    const TSphere sphere = BoundingSphere(c.points);
    // Too large a sphere fails here, and one that is too small or misplaced fails the next check.
    // For radius 5 the margin is 0.005.
    EXPECT_NEAR(sphere.radius, c.radius, c.radius * 1e-3);
    // The tiny factor only absorbs rounding in the distances.
    EXPECT_LE(Farthest(c.points, sphere.centre), sphere.radius * (1 + 1e-12));
}

// Cases where the quick answers (the box's centre, Ritter's sweep) are visibly too big.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Spheres,
    ::testing::Values(
        TSphereCase{"TwoPoints", {{0, 0, 0}, {4, 0, 0}}, 2},
        TSphereCase{"EquilateralTriangle",
                    {{0, 0, 0}, {2, 0, 0}, {1, static_cast<float>(std::sqrt(3.0)), 0}},
                    2 / std::sqrt(3.0)},
        TSphereCase{"CubeCorners",
                    {{0, 0, 0},
                     {1, 0, 0},
                     {0, 1, 0},
                     {1, 1, 0},
                     {0, 0, 1},
                     {1, 0, 1},
                     {0, 1, 1},
                     {1, 1, 1}},
                    std::sqrt(3.0) / 2},
        TSphereCase{"RegularTetrahedron",
                    {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}},
                    std::sqrt(3.0)},
        TSphereCase{"ObtuseTriangleUsesItsLongestSide", {{-2, 0, 0}, {2, 0, 0}, {0, 0.5F, 0}}, 2},
        ShellWithInside()),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dotforge::scene
