// The steps after the matching, on small fixtures: the inverse of the separation table and the
// filling of unexplained pixels.

#include "DepthLevels.h"
#include "HoleFill.h"
#include "engine/Stereogram.h"

#include <gtest/gtest.h>

#include <vector>

namespace dotforge::reveal {
namespace {

TRevealGeometry InitialGeometry(int oversampling = 1) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(oversampling);
    engine.SetDPI(72);
    return {engine.CheckedGeometry().SeparationTable, engine.Oversampling()};
}

TEST(LevelOfSeparation, GivesTheMiddleOfTheBandSharingTheSeparation) {
    const TRevealGeometry geometry = InitialGeometry();
    const TLevelOfSeparation levelOf(geometry);
    const auto& table = geometry.separationTable;
    for (const float separation : {60.0f, 61.0f, 75.0f, 84.0f, 90.0f}) {
        int first = 256, last = -1;
        for (int level = 0; level < 256; ++level)
            if (table[level] == static_cast<int>(separation))
                first = std::min(first, level), last = std::max(last, level);
        ASSERT_LE(first, last) << separation;
        EXPECT_EQ(levelOf(separation), (first + last) / 2) << separation;
        // Within half a pixel it is the same band.
        EXPECT_EQ(levelOf(separation + 0.4f), levelOf(separation)) << separation;
    }
    // Beyond the table: the nearest end.
    EXPECT_EQ(levelOf(40.0f), levelOf(60.0f));
    EXPECT_EQ(levelOf(120.0f), levelOf(90.0f));
}

TEST(LevelOfSeparation, ReadsOversampledSeparations) {
    const TRevealGeometry geometry = InitialGeometry(4);
    const TLevelOfSeparation levelOf(geometry);
    // 75.25 picture pixels are 301 oversampled ones.
    int expected = -1;
    for (int level = 255; level >= 0; --level)
        if (geometry.separationTable[level] == 301) expected = level;
    ASSERT_GE(expected, 0);
    EXPECT_NEAR(levelOf(75.25f), expected, 2);
}

TEST(RelativeLevel, StretchesNearToFar) {
    EXPECT_EQ(RelativeLevel(60, 60, 90), 255);
    EXPECT_EQ(RelativeLevel(90, 60, 90), 0);
    EXPECT_EQ(RelativeLevel(200, 60, 90), 0);
    EXPECT_EQ(RelativeLevel(75, 60, 60), 0); // one depth only: all far
}

TEST(FillUnexplained, TakesTheFartherNeighbourAndTheNearestRow) {
    // Row 0: a hole between 5 and 7, and the edges; row 1: nothing explained.
    const std::vector<std::uint8_t> explained{0, 1, 0, 0, 1, 0, //
                                              0, 0, 0, 0, 0, 0};
    std::vector<float> separation{0, 5, 0, 0, 7, 0, //
                                  0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(FillUnexplained(6, 2, explained, separation));
    EXPECT_EQ(separation, (std::vector<float>{5, 5, 7, 7, 7, 7, 5, 5, 7, 7, 7, 7}));
    std::vector<float> none(4, 0);
    EXPECT_FALSE(FillUnexplained(2, 2, std::vector<std::uint8_t>(4, 0), none));
}

} // namespace
} // namespace dotforge::reveal
