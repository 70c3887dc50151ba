// The depth mapping and the camera, measured on pictures of shapes whose depth is known.

#include "ModelFixtures.h"

#include "scene/ModelDepth.h"
#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stop_token>

namespace dotforge::scenetest {
namespace {

using scene::TDepthStyle;
using scene::TModel;
using scene::TModelView;

constexpr int kWidth = 200;
constexpr int kHeight = 160;

TModel ModelOf(const TFixtureMesh& fixture, scene::TUpAxis up = scene::TUpAxis::Y) {
    TModel model;
    model.up = up;
    for (const auto& v : fixture.vertices)
        model.mesh.vertices.push_back({v[0], v[1], v[2]});
    for (const auto& t : fixture.triangles)
        model.mesh.triangles.push_back({t[0], t[1], t[2]});
    return model;
}

int Grey(const TBitmap& picture, int x, int y) {
    const TDibColor c = picture.GetColor(x, y);
    EXPECT_TRUE(c.r == c.g && c.g == c.b) << "at " << x << ", " << y;
    return c.r;
}

struct TCovered {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

TCovered CoveredBox(const TBitmap& picture) {
    TCovered box;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (Grey(picture, x, y) != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TBitmap Depth(const TModel& model, const TModelView& view = {}, const TDepthStyle& style = {}) {
    return scene::ModelDepthPicture(model, kWidth, kHeight, view, style);
}

// The box's bounding sphere has radius |half-diagonal|; it fills 0.9 of the 160-pixel side.
double PixelsPerUnit(double hx, double hy, double hz, double fill = 0.9) {
    return fill * kHeight / 2 / std::sqrt(hx * hx + hy * hy + hz * hz);
}

TEST(ModelDepth, CubeFaceOnIsOneFlatSquareAt255) {
    const TBitmap picture = Depth(ModelOf(Box(1, 1, 1)), {}, {.supersample = 1});
    const TCovered box = CoveredBox(picture);
    const double side = 2 * PixelsPerUnit(1, 1, 1);
    EXPECT_NEAR(box.Width(), side, 1.0);
    EXPECT_NEAR(box.Height(), side, 1.0);
    EXPECT_NEAR((box.left + box.right + 1) / 2.0, kWidth / 2.0, 0.5);
    EXPECT_NEAR((box.top + box.bottom + 1) / 2.0, kHeight / 2.0, 0.5);
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            ASSERT_EQ(Grey(picture, x, y), 255) << "at " << x << ", " << y;
}

// With supersampling the square's border pixels are partly covered and come out between.
TEST(ModelDepth, SupersamplingSmoothsTheSilhouette) {
    const TBitmap hard = Depth(ModelOf(Box(1, 1, 1)), {.roll = 10}, {.supersample = 1});
    const TBitmap smooth = Depth(ModelOf(Box(1, 1, 1)), {.roll = 10}, {.supersample = 4});
    int hardBetween = 0, smoothBetween = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            hardBetween += Grey(hard, x, y) % 255 != 0;
            smoothBetween += Grey(smooth, x, y) % 255 != 0;
        }
    EXPECT_EQ(hardBetween, 0);
    EXPECT_GT(smoothBetween, 100);
}

// Orthographic: at distance r from the middle the surface is R - sqrt(R^2 - r^2) behind the
// nearest point, and the silhouette (R behind) is the farthest visible point.
TEST(ModelDepth, SphereFollowsTheLinearMapping) {
    constexpr int kBase = 40;
    const TBitmap picture =
        Depth(ModelOf(Sphere(1, 48, 96)), {}, {.base = kBase, .supersample = 3});
    const double radius = 0.9 * kHeight / 2;
    EXPECT_GE(Grey(picture, kWidth / 2, kHeight / 2), 254);
    for (const double r : {20.0, 40.0, 55.0, 65.0}) {
        const double behind = 1 - std::sqrt(1 - (r / radius) * (r / radius));
        const double expected = 255 - (255 - kBase) * behind;
        const int x = static_cast<int>(kWidth / 2 + r);
        EXPECT_NEAR(Grey(picture, x, kHeight / 2), expected, 4) << "at r = " << r;
    }
    EXPECT_EQ(Grey(picture, kWidth / 2 + 80, kHeight / 2), 0);
}

// The base only moves the far end of the same linear scale: with base 0 a point a fraction t of
// the way back is 255 (1 - t), with base 64 it is 255 - 191 t.
TEST(ModelDepth, BaseMovesTheFarEndOfTheScale) {
    const TModel sphere = ModelOf(Sphere(1, 48, 96));
    const TBitmap zero = Depth(sphere, {}, {.base = 0, .supersample = 1});
    const TBitmap base = Depth(sphere, {}, {.base = 64, .supersample = 1});
    int compared = 0;
    for (int x = 0; x < kWidth; ++x) {
        const int v64 = Grey(base, x, kHeight / 2);
        if (v64 == 0) continue;
        const double t = (255 - v64) / 191.0;
        EXPECT_NEAR(Grey(zero, x, kHeight / 2), 255 * (1 - t), 1.5) << "at " << x;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

struct TTurnCase {
    const char* name;
    TModelView view;
    double width; // the covered box in model units
    double height;
};

void PrintTo(const TTurnCase& c, std::ostream* os) {
    *os << c.name;
}

class Turns : public ::testing::TestWithParam<TTurnCase> {};

// A 4 x 2 x 1 box shows which of its sides faces the camera after each turn.
TEST_P(Turns, ShowTheSideTheyTurnTowardsTheCamera) {
    const TTurnCase& c = GetParam();
    const TCovered box = CoveredBox(Depth(ModelOf(Box(2, 1, 0.5F)), c.view, {.supersample = 1}));
    const double scale = PixelsPerUnit(2, 1, 0.5);
    EXPECT_NEAR(box.Width(), c.width * scale, 1.5);
    EXPECT_NEAR(box.Height(), c.height * scale, 1.5);
}

INSTANTIATE_TEST_SUITE_P(
    Box, Turns,
    ::testing::Values(TTurnCase{"None", {}, 4, 2}, TTurnCase{"Yaw90", {.yaw = 90}, 1, 2},
                      TTurnCase{"Pitch90", {.pitch = 90}, 4, 1},
                      TTurnCase{"Roll90", {.roll = 90}, 2, 4},
                      TTurnCase{"YawThenPitch", {.yaw = 90, .pitch = 90}, 1, 4},
                      TTurnCase{"UpZ", {.up = scene::TUpAxis::Z}, 4, 1},
                      TTurnCase{"UpX", {.up = scene::TUpAxis::X}, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct TTiltCase {
    const char* name;
    TModelView view;
    int nearX, nearY, farX, farY; // a point that must come out nearer than the other
};

void PrintTo(const TTiltCase& c, std::ostream* os) {
    *os << c.name;
}

class Tilts : public ::testing::TestWithParam<TTiltCase> {};

// A plate facing the camera, tilted 30 degrees: positive turns are counter-clockwise seen from
// the positive end of their axis.
TEST_P(Tilts, BringTheExpectedSideNearer) {
    const TTiltCase& c = GetParam();
    const TBitmap picture = Depth(ModelOf(Box(1, 1, 0.01F)), c.view, {.supersample = 1});
    const int nearValue = Grey(picture, c.nearX, c.nearY);
    const int farValue = Grey(picture, c.farX, c.farY);
    EXPECT_GT(nearValue, 0);
    EXPECT_GT(farValue, 0);
    EXPECT_GT(nearValue, farValue + 50);
}

INSTANTIATE_TEST_SUITE_P(
    Plate, Tilts,
    ::testing::Values(TTiltCase{"YawTurnsTheRightSideAway", {.yaw = 30}, 70, 80, 130, 80},
                      TTiltCase{"PitchBringsTheTopNearer", {.pitch = 30}, 100, 50, 100, 110},
                      TTiltCase{"YawThenPitch", {.yaw = 30, .pitch = 30}, 80, 60, 120, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelDepth, RollAloneKeepsAFacingPlateAt255) {
    const TBitmap picture = Depth(ModelOf(Box(1, 1, 0.01F)), {.roll = 30}, {.supersample = 1});
    EXPECT_EQ(Grey(picture, 100, 80), 255);
    EXPECT_EQ(Grey(picture, 110, 70), 255);
}

// The perspective camera stands back so that the sphere's silhouette fills the same share.
TEST(ModelDepth, PerspectiveKeepsTheSilhouetteSize) {
    for (const double fov : {20.0, 60.0, 120.0}) {
        const TCovered box =
            CoveredBox(Depth(ModelOf(Sphere(1, 48, 96)), {.fovDegrees = fov}, {.supersample = 1}));
        EXPECT_NEAR(box.Width(), 0.9 * kHeight, 2.0) << fov;
        EXPECT_NEAR(box.Height(), 0.9 * kHeight, 2.0) << fov;
    }
}

// From a wide-angle camera close by, the cube's front face hides the rest and looks larger than
// it does orthographically; being at one distance, it is 255 all over.
TEST(ModelDepth, PerspectiveEnlargesTheNearFaceAndKeepsItFlat) {
    const TBitmap flat = Depth(ModelOf(Box(1, 1, 1)), {}, {.supersample = 1});
    const TBitmap wide = Depth(ModelOf(Box(1, 1, 1)), {.fovDegrees = 90}, {.supersample = 1});
    const TCovered near = CoveredBox(wide);
    EXPECT_GT(near.Width(), CoveredBox(flat).Width() + 10);
    for (int y = near.top; y <= near.bottom; ++y)
        for (int x = near.left; x <= near.right; ++x)
            ASSERT_EQ(Grey(wide, x, y), 255) << "at " << x << ", " << y;
}

// Triangles sharing an edge leave no sample uncovered between them, whichever way they wind
// and whatever order they come in.
TEST(ModelDepth, SharedEdgesLeaveNoCrackAndOrderDoesNotMatter) {
    TFixtureMesh fan;
    fan.vertices = {{0, 0, 0}};
    constexpr int kSpokes = 37;
    for (int i = 0; i < kSpokes; ++i) {
        const double a = 2 * 3.14159265358979 * i / kSpokes;
        fan.vertices.push_back(
            {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0});
    }
    for (unsigned i = 0; i < kSpokes; ++i)
        fan.triangles.push_back({0, 1 + i, 1 + (i + 1) % kSpokes});
    fan.triangles[5] = {fan.triangles[5][0], fan.triangles[5][2], fan.triangles[5][1]};
    const TBitmap forward = Depth(ModelOf(fan), {}, {.supersample = 1});
    std::reverse(fan.triangles.begin(), fan.triangles.end());
    const TBitmap backward = Depth(ModelOf(fan), {}, {.supersample = 1});
    const double radius = 0.9 * kHeight / 2 * std::cos(3.14159265358979 / kSpokes) - 2;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(Grey(forward, x, y), Grey(backward, x, y)) << x << ", " << y;
            if (std::hypot(x + 0.5 - kWidth / 2.0, y + 0.5 - kHeight / 2.0) < radius) {
                ASSERT_EQ(Grey(forward, x, y), 255) << "crack at " << x << ", " << y;
            }
        }
}

TEST(ModelDepth, RefusesAModelWithoutExtent) {
    TFixtureMesh point;
    point.vertices = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    point.triangles = {{0, 1, 2}};
    EXPECT_THAT([&] { Depth(ModelOf(point)); },
                ::testing::ThrowsMessage<scene::ESceneError>(::testing::HasSubstr("one point")));
}

TEST(ModelDepth, RefusesAModelWithoutTriangles) {
    TModel model;
    model.mesh.vertices = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_THROW(Depth(model), scene::ESceneError);
}

// A picture asked for with a stop token: the same picture while it is not requested, nothing once
// it is, so that a window closing does not wait for the drawing.
TEST(ModelDepth, StopTokenEndsTheDrawing) {
    const TModel sphere = ModelOf(Sphere(1, 40, 80));
    const TModelView view{.yaw = 30};
    std::stop_source running;
    const std::optional<TBitmap> drawn =
        scene::ModelDepthPicture(sphere, kWidth, kHeight, view, {}, running.get_token());
    ASSERT_TRUE(drawn.has_value());
    const TBitmap plain = Depth(sphere, view);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(Grey(*drawn, x, y), Grey(plain, x, y)) << x << ", " << y;

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(scene::ModelDepthPicture(sphere, kWidth, kHeight, view, {}, stopped.get_token()));
}

// A relief picture as a solid that turns: it faces the camera at no turn, its taller parts
// nearer, and shows its thin side a quarter turn on.

// A wide bar, its left half at 255 and its right half at 100, on a black picture.
TBitmap TwoStepBar() {
    TBitmap relief(40, 20, TPixelFormat::pf24bit);
    for (int y = 7; y < 13; ++y)
        for (int x = 4; x < 36; ++x) {
            const std::uint8_t v = x < 20 ? 255 : 100;
            relief.SetColor(x, y, {v, v, v});
        }
    return relief;
}

TBitmap ReliefAt(double yaw) {
    TModelView view;
    view.yaw = yaw;
    return Depth(scene::ReliefModel(TwoStepBar(), 8), view, {.base = 64, .supersample = 2});
}

TEST(ReliefModel, FacesTheCameraWithItsTallerPartNearer) {
    const TBitmap front = ReliefAt(0);
    const TCovered box = CoveredBox(front);
    EXPECT_GT(box.Width(), 4 * box.Height());
    const int middleRow = (box.top + box.bottom) / 2;
    EXPECT_GT(Grey(front, box.left + box.Width() / 4, middleRow),
              Grey(front, box.right - box.Width() / 4, middleRow));
}

TEST(ReliefModel, ShowsItsThinSideAQuarterTurnOn) {
    const TCovered side = CoveredBox(ReliefAt(90));
    EXPECT_LT(side.Width(), side.Height() * 2);
}

TEST(ReliefModel, OfABlackPictureIsRefused) {
    EXPECT_THROW(scene::ReliefModel(TBitmap(5, 5, TPixelFormat::pf24bit), 8), scene::ESceneError);
}

} // namespace
} // namespace dotforge::scenetest
