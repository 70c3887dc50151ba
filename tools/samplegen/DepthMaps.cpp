// Depth maps: black is the far plane, white the nearest point.

#include "DepthMaps.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace samplegen {
namespace {

constexpr double kCentreX = kDepthWidth / 2.0;
constexpr double kCentreY = kDepthHeight / 2.0;
constexpr int kSamples = 4;

} // namespace

double SphereHeight(double x, double y) {
    constexpr double radius = 200;
    const double dx = (x - kCentreX) / radius;
    const double dy = (y - kCentreY) / radius;
    const double d2 = dx * dx + dy * dy;
    return d2 < 1 ? std::sqrt(1 - d2) : -1;
}

dotforge::TBitmap Sphere() {
    // The rim stands a little off the far plane, so the ball's outline is seen as well as its
    // curve.
    return Paint(kDepthWidth, kDepthHeight, kSamples, [](double x, double y) {
        const double h = SphereHeight(x, y);
        return Grey(h < 0 ? 0 : 70 + 185 * h);
    });
}

dotforge::TBitmap SteppedPyramid() {
    constexpr int steps = 5;
    constexpr double base = 210; // half the side of the lowest step
    return Paint(kDepthWidth, kDepthHeight, kSamples, [](double x, double y) {
        const double d = std::max(std::abs(x - kCentreX), std::abs(y - kCentreY));
        if (d >= base) return Grey(0);
        const int step = static_cast<int>((base - d) / (base / steps)); // 0 at the foot
        return Grey(255.0 * (step + 1) / steps);
    });
}

dotforge::TBitmap Torus() {
    constexpr double ring = 150; // centre line of the tube
    constexpr double tube = 70;
    return Paint(kDepthWidth, kDepthHeight, kSamples, [](double x, double y) {
        const double across = (std::hypot(x - kCentreX, y - kCentreY) - ring) / tube;
        if (std::abs(across) >= 1) return Grey(0);
        return Grey(40 + 215 * std::sqrt(1 - across * across));
    });
}

} // namespace samplegen
