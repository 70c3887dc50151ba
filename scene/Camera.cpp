/*
 * Maps model vertices to picture pixels with a depth key. The constructor works out the turn and
 * the scale once, for an orthographic or a perspective view, and Project applies those stored
 * numbers to one vertex at a time. Vertices are taken relative to the sphere's centre, so turning
 * never moves the model off the middle.
 */
#include "Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dotforge::scene {
namespace {

using TMatrix = std::array<std::array<double, 3>, 3>;

// The product applies b first and then a, because Project multiplies by column vectors.
TMatrix Multiply(const TMatrix& a, const TMatrix& b) {
    TMatrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return m;
}

double Radians(double degrees) {
    return degrees * (std::numbers::pi / 180);
}

// Turns the model's up axis to +Y with a proper rotation. Z-up: +Y goes away from the viewer,
// as a printed part lies on the plate in front of you. X-up: +Y to the right.
TMatrix UpTurn(TUpAxis up) {
    switch (up) {
    case TUpAxis::Z:
        // The model's (0, 0, 1) becomes (0, 1, 0), and its (0, 1, 0) becomes (0, 0, -1).
        return {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    case TUpAxis::X:
        return {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
    case TUpAxis::Y:
        break;
    }
    return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

TMatrix AboutY(double degrees) {
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

TMatrix AboutX(double degrees) {
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

TMatrix AboutZ(double degrees) {
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

} // namespace

TCamera::TCamera(const TSphere& sphere, TUpAxis up, const TModelView& view, int width, int height)
    : sphere_(sphere), centreX_(width / 2.0), centreY_(height / 2.0) {
    // Read from the inside out: up turn, yaw, pitch, roll. Yaw thus spins the model about its own
    // up axis, and roll turns the finished view within the picture plane.
    turn_ = Multiply(AboutZ(view.roll),
                     Multiply(AboutX(view.pitch), Multiply(AboutY(view.yaw), UpTurn(up))));
    // With fill 0.9 and a picture of 800 x 600 this is 0.9 * 600 / 2 = 270 pixels.
    const double silhouetteRadius = view.fill * std::min(width, height) / 2;
    perspective_ = view.fovDegrees.has_value();
    if (!perspective_) {
        pixelsPerUnit_ = silhouetteRadius / sphere.radius;
        return;
    }
    // The sphere's silhouette seen from distance D has radius f * r / sqrt(D^2 - r^2) pixels.
    focalPixels_ = (height / 2.0) / std::tan(Radians(*view.fovDegrees) / 2);
    // Solved for D: with f = 400, a silhouette of 300 pixels and r = 3, the ratio is 4/3 and D = 3
    // * 5/3 = 5. D exceeds r, so the eye stays outside the sphere.
    const double ratio = focalPixels_ / silhouetteRadius;
    eyeDistance_ = sphere.radius * std::sqrt(1 + ratio * ratio);
}

TProjected TCamera::Project(TVec3f vertex) const {
    const double p[3] = {vertex.x - sphere_.centre.x, vertex.y - sphere_.centre.y,
                         vertex.z - sphere_.centre.z};
    double v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = turn_[i][0] * p[0] + turn_[i][1] * p[1] + turn_[i][2] * p[2];
    // The camera looks along -z, so a larger v[2] is nearer and the key is its negative. Picture
    // rows count downward, hence the minus on y.
    if (!perspective_)
        return {centreX_ + v[0] * pixelsPerUnit_, centreY_ - v[1] * pixelsPerUnit_, -v[2]};
    const double distance = eyeDistance_ - v[2];
    return {centreX_ + focalPixels_ * v[0] / distance, centreY_ - focalPixels_ * v[1] / distance,
            -1 / distance};
}

} // namespace dotforge::scene
