// The exact smallest ball of a small core set (Welzl), grown by the vertex farthest outside it
// until none is: a handful of passes over the vertices instead of a ball that is 5-20 % too big.

#include "BoundingSphere.h"

#include <array>
#include <cmath>
#include <vector>

namespace dotforge::scene {
namespace {

using TPoints = std::vector<TPoint3>;

struct TBall {
    TPoint3 c;
    double r2 = -1; // empty
};

TPoint3 Sub(TPoint3 a, TPoint3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TPoint3 Add(TPoint3 a, TPoint3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
TPoint3 Scale(TPoint3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(TPoint3 a, TPoint3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
TPoint3 Cross(TPoint3 a, TPoint3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Distance2(TPoint3 a, TPoint3 b) {
    const TPoint3 d = Sub(a, b);
    return Dot(d, d);
}

// Support points are all on the ball; a rounding-sized miss must not count as outside, or Welzl
// would recurse on points it already holds.
bool Inside(const TBall& ball, TPoint3 p) {
    return ball.r2 >= 0 && Distance2(ball.c, p) <= ball.r2 * (1 + 1e-12) + 1e-300;
}

TBall Diametral(TPoint3 a, TPoint3 b) {
    return {Scale(Add(a, b), 0.5), Distance2(a, b) / 4};
}

// Of the balls with two of the points as diameter, the largest; what degenerate supports fall
// back on.
TBall WidestPair(std::span<const TPoint3> points) {
    TBall best;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const TBall ball = Diametral(points[i], points[j]);
            if (ball.r2 > best.r2) best = ball;
        }
    return best;
}

TBall Circumcircle(TPoint3 a, TPoint3 b, TPoint3 c) {
    const TPoint3 u = Sub(b, a);
    const TPoint3 v = Sub(c, a);
    const TPoint3 n = Cross(u, v);
    const double n2 = Dot(n, n);
    if (n2 <= 1e-24 * Dot(u, u) * Dot(v, v)) {
        const std::array<TPoint3, 3> points{a, b, c};
        return WidestPair(points);
    }
    const TPoint3 offset =
        Scale(Cross(Sub(Scale(v, Dot(u, u)), Scale(u, Dot(v, v))), n), 1 / (2 * n2));
    return {Add(a, offset), Dot(offset, offset)};
}

TBall Circumsphere(TPoint3 a, TPoint3 b, TPoint3 c, TPoint3 d) {
    const TPoint3 u = Sub(b, a);
    const TPoint3 v = Sub(c, a);
    const TPoint3 w = Sub(d, a);
    const double det = 2 * Dot(u, Cross(v, w));
    const double scale = std::sqrt(Dot(u, u) * Dot(v, v) * Dot(w, w));
    if (std::abs(det) <= 1e-12 * scale) {
        // Coplanar: the smallest circle through three of them that holds the fourth.
        const std::array<TPoint3, 4> points{a, b, c, d};
        TBall best;
        for (const TBall& ball : {Circumcircle(a, b, c), Circumcircle(a, b, d),
                                  Circumcircle(a, c, d), Circumcircle(b, c, d)})
            if (Inside(ball, a) && Inside(ball, b) && Inside(ball, c) && Inside(ball, d) &&
                (best.r2 < 0 || ball.r2 < best.r2))
                best = ball;
        return best.r2 >= 0 ? best : WidestPair(points);
    }
    const TPoint3 offset =
        Scale(Add(Add(Scale(Cross(v, w), Dot(u, u)), Scale(Cross(w, u), Dot(v, v))),
                  Scale(Cross(u, v), Dot(w, w))),
              1 / det);
    return {Add(a, offset), Dot(offset, offset)};
}

TBall BallThrough(const std::array<TPoint3, 4>& support, int count) {
    switch (count) {
    case 1:
        return {support[0], 0};
    case 2:
        return Diametral(support[0], support[1]);
    case 3:
        return Circumcircle(support[0], support[1], support[2]);
    case 4:
        return Circumsphere(support[0], support[1], support[2], support[3]);
    default:
        return {};
    }
}

// The core set stays small (tens of points), so the plain recursion is cheap.
TBall Welzl(const TPoints& points, std::size_t count, std::array<TPoint3, 4>& support,
            int supportCount) {
    if (count == 0 || supportCount == 4) return BallThrough(support, supportCount);
    const TPoint3 p = points[count - 1];
    const TBall ball = Welzl(points, count - 1, support, supportCount);
    if (Inside(ball, p)) return ball;
    support[supportCount] = p;
    return Welzl(points, count - 1, support, supportCount + 1);
}

TPoint3 Widen(TVec3f v) {
    return {v.x, v.y, v.z};
}

struct TFarthest {
    TPoint3 point;
    double distance2 = -1;
};

TFarthest FarthestFrom(std::span<const TVec3f> vertices, TPoint3 centre) {
    TFarthest far;
    for (const TVec3f v : vertices) {
        const double d2 = Distance2(Widen(v), centre);
        if (d2 > far.distance2) far = {Widen(v), d2};
    }
    return far;
}

} // namespace

TSphere BoundingSphere(std::span<const TVec3f> vertices) {
    constexpr double kTolerance = 1e-6;
    constexpr int kMaxRounds = 1000;
    TPoints core{Widen(vertices[0])};
    core.push_back(FarthestFrom(vertices, core[0]).point);
    TBall ball;
    TFarthest far;
    for (int round = 0; round < kMaxRounds; ++round) {
        std::array<TPoint3, 4> support{};
        ball = Welzl(core, core.size(), support, 0);
        far = FarthestFrom(vertices, ball.c);
        if (far.distance2 <= ball.r2 * (1 + kTolerance) * (1 + kTolerance)) break;
        core.push_back(far.point);
    }
    // The farthest vertex, not the core's ball, so that every vertex is inside.
    return {ball.c, std::sqrt(far.distance2)};
}

} // namespace dotforge::scene
