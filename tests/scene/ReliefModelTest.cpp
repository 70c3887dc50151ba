// A relief picture as a solid that turns: it faces the camera at no turn, its taller parts
// nearer, and shows its thin side a quarter turn on.

#include "scene/ModelDepth.h"
#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dotforge::scene {
namespace {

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

struct TCovered {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

TCovered CoveredBox(const TBitmap& depth) {
    TCovered box;
    for (int y = 0; y < depth.Height(); ++y)
        for (int x = 0; x < depth.Width(); ++x)
            if (depth.GetColor(x, y).g > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TBitmap DepthAt(const TModel& model, double yaw) {
    TModelView view;
    view.yaw = yaw;
    return ModelDepthPicture(model, 80, 80, view, {.base = 64, .supersample = 2});
}

TEST(ReliefModel, FacesTheCameraWithItsTallerPartNearer) {
    const TModel model = ReliefModel(TwoStepBar(), 8);
    const TBitmap front = DepthAt(model, 0);
    const TCovered box = CoveredBox(front);
    EXPECT_GT(box.Width(), 4 * box.Height());
    const int middleRow = (box.top + box.bottom) / 2;
    EXPECT_GT(front.GetColor(box.left + box.Width() / 4, middleRow).g,
              front.GetColor(box.right - box.Width() / 4, middleRow).g);
}

TEST(ReliefModel, ShowsItsThinSideAQuarterTurnOn) {
    const TCovered side = CoveredBox(DepthAt(ReliefModel(TwoStepBar(), 8), 90));
    EXPECT_LT(side.Width(), side.Height() * 2);
}

TEST(ReliefModel, OfABlackPictureIsRefused) {
    EXPECT_THROW(ReliefModel(TBitmap(5, 5, TPixelFormat::pf24bit), 8), ESceneError);
}

} // namespace
} // namespace dotforge::scene
