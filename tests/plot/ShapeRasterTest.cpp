// The coverage of filled and stroked shapes: exact areas, and strokes whose pieces add up
// instead of cancelling.

#include "ShapeRaster.h"

#include <gtest/gtest.h>

#include <numeric>

namespace dotforge::plot {
namespace {

float At(const TCoverageBox& box, int x, int y) {
    if (x < box.left || y < box.top || x >= box.left + box.width || y >= box.top + box.height)
        return 0;
    return box.values[std::size_t(y - box.top) * box.width + (x - box.left)];
}

double Total(const TCoverageBox& box) {
    return std::accumulate(box.values.begin(), box.values.end(), 0.0);
}

TEST(ShapeRaster, RectangleCoversItsExactArea) {
    const TContour rectangle{{2.25, 3.5}, {12.75, 3.5}, {12.75, 9.5}, {2.25, 9.5}};
    const TCoverageBox box = FillCoverage({rectangle}, 20, 20);
    EXPECT_NEAR(Total(box), 10.5 * 6, 1e-3);
    EXPECT_FLOAT_EQ(At(box, 5, 5), 1.0f);
    EXPECT_FLOAT_EQ(At(box, 2, 5), 0.75f);
    EXPECT_FLOAT_EQ(At(box, 5, 3), 0.5f);
    EXPECT_FLOAT_EQ(At(box, 1, 5), 0.0f);
}

TEST(ShapeRaster, ShapeOffTheCanvasIsClipped) {
    const TContour huge{{-1e12, -1e12}, {1e12, -1e12}, {1e12, 1e12}, {-1e12, 1e12}};
    const TCoverageBox box = FillCoverage({huge}, 8, 6);
    EXPECT_EQ(box.width, 8);
    EXPECT_EQ(box.height, 6);
    EXPECT_NEAR(Total(box), 48, 1e-3);
}

// Guards against stroke pieces of opposite turn: a line drawn there and back again would cancel
// itself under the non-zero rule and vanish.
TEST(ShapeRaster, StrokeDrawnThereAndBackStaysCovered) {
    const std::vector<TPoint> points{{2, 10}, {30, 10}, {2, 10.001}};
    const TCoverageBox box =
        FillCoverage(StrokeOutline(points, false, {{0, 0, 0}, 4, false}), 40, 20);
    for (int x = 4; x < 28; ++x)
        EXPECT_FLOAT_EQ(At(box, x, 9), 1.0f) << x;
    EXPECT_LE(*std::max_element(box.values.begin(), box.values.end()), 1.0f);
}

TEST(ShapeRaster, DashedStrokeCoversAboutHalf) {
    const std::vector<TPoint> line{{0, 10}, {160, 10}};
    const auto area = [&](bool dashed) {
        const TCoverageBox box = FillCoverage(StrokeOutline(line, false, {{}, 2, dashed}), 200, 20);
        return Total(box);
    };
    EXPECT_NEAR(area(false), 320, 1e-2);
    EXPECT_NEAR(area(true), 160, 1e-2);
}

TEST(ShapeRaster, StrokeOfNoWidthDrawsNothing) {
    EXPECT_TRUE(StrokeOutline({{0, 0}, {10, 10}}, false, {{}, 0, true}).empty());
}

} // namespace
} // namespace dotforge::plot
