/*
 * Checks the numbers derived from the settings against values worked out by hand. Inches become
 * pixels through the DPI; a separation is then eye * depth / (depth + view distance), for the far
 * plane and for each of the 256 grey levels, and pattern width, centre start and phase follow from
 * it. SetSeparation runs the formula backwards and rewrites the depths. Several tests pin what is
 * left after an error: a value can already be stored when the update that follows it throws.
 */
#include "EngineFixtures.h"
#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <gtest/gtest.h>

namespace dotforge {
namespace {

using testing::GreyPicture;

// At 72 DPI the eyes are 2.5 * 72 = 180 pixels apart and the far plane lies at 14 * 72 = 1008, so
// the separation is 180 * 1008 / 2016 = 90. The centre strip starts at 400 - 45 = 355, and 355 %
// 90 = 85 leaves a phase of 90 - 85 = 5. The depth offsets are half the output size because the
// depth map is empty.
TEST(Geometry, NewEngineHasTheInitialGeometry) {
    TStereogram engine;
    const TStereogramGeometry& g = engine.Geometry();
    EXPECT_EQ(engine.Separation(), 90);
    EXPECT_EQ(g.EyeSeparationPx, 180);
    EXPECT_EQ(g.EyeSeparationOs, 180);
    EXPECT_EQ(g.ViewDistancePx, 1008.0);
    EXPECT_EQ(g.FarDepthPx, 1008.0);
    EXPECT_EQ(g.NearDepthPx, 504.0);
    EXPECT_EQ(g.PatternWidthOs, 90);
    EXPECT_EQ(g.WidthOs, 800);
    EXPECT_EQ(g.CenterStart, 355);
    EXPECT_EQ(g.PatternPhase, 5);
    EXPECT_EQ(g.RowShift, 4);
    EXPECT_EQ(g.PatternHeight, 0);
    EXPECT_EQ(g.DepthOffsetX, 400);
    EXPECT_EQ(g.DepthOffsetY, 300);
    EXPECT_EQ(g.BlurDivisor, 0);
    EXPECT_EQ(engine.Width(), 800);
    EXPECT_EQ(engine.Height(), 600);
    EXPECT_EQ(engine.DotIntensity(), 50);
    EXPECT_EQ(engine.DPI(), 72);
    EXPECT_EQ(engine.Oversampling(), 1);
    EXPECT_EQ(engine.StereoType(), TStereoGramType::sgtFastRandomDot);
    EXPECT_EQ(engine.Progress(), 0);
}

TEST(Geometry, SeparationTableOfTheInitialSettings) {
    TStereogram engine;
    const auto& table = engine.Geometry().SeparationTable;
    // Level 255 is the near plane: 180 * 504 / (504 + 1008) = 60. Level 1 lies one pixel before
    // the far plane, at 1007, and gives 89.96, so the table has to round; cutting would give 89.
    const std::pair<int, int> expected[] = {{0, 90},   {1, 90},   {64, 84}, {128, 77},
                                            {192, 69}, {254, 60}, {255, 60}};
    for (const auto& [level, separation] : expected)
        EXPECT_EQ(table[level], separation) << level;
    // A lighter grey is nearer and may never get a wider separation than the level before it.
    for (int level = 1; level < 256; ++level)
        EXPECT_LE(table[level], table[level - 1]);
}

TEST(Geometry, WritersClampTheirValues) {
    struct Case {
        const char* name;
        void (TStereogram::*write)(std::int32_t);
        std::int32_t value;
        std::int32_t (TStereogram::*read)() const;
        std::int32_t expected;
    };
    // Sizes of zero or below fall back to 600, not to the smallest legal size, since 1 is
    // accepted. Too high a DPI has no single ceiling: 1000 ends at 400 but 700 at 300.
    const Case cases[] = {
        {"width 0", &TStereogram::SetWidth, 0, &TStereogram::Width, 600},
        {"width 5000", &TStereogram::SetWidth, 5000, &TStereogram::Width, 1024},
        {"width 1", &TStereogram::SetWidth, 1, &TStereogram::Width, 1},
        {"height 900", &TStereogram::SetHeight, 900, &TStereogram::Height, 800},
        {"height -3", &TStereogram::SetHeight, -3, &TStereogram::Height, 600},
        {"intensity 0", &TStereogram::SetDotIntensity, 0, &TStereogram::DotIntensity, 1},
        {"intensity 100", &TStereogram::SetDotIntensity, 100, &TStereogram::DotIntensity, 99},
        {"dpi 5", &TStereogram::SetDPI, 5, &TStereogram::DPI, 10},
        {"dpi 1000", &TStereogram::SetDPI, 1000, &TStereogram::DPI, 400},
        {"dpi 700", &TStereogram::SetDPI, 700, &TStereogram::DPI, 300},
        {"oversampling 4 under fast random-dot", &TStereogram::SetOversampling, 4,
         &TStereogram::Oversampling, 1},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        (engine.*c.write)(c.value);
        EXPECT_EQ((engine.*c.read)(), c.expected) << c.name;
    }
}

TEST(Geometry, ColouredDotSizeFollowsTheDepthMapWithoutClamp) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtColoredDot);
    engine.SetDepthMap(GreyPicture(1500, 1000, 0));
    // Under coloured dot a size write takes the depth map's size whatever the argument, even past
    // the 1024 x 800 that limits a fast random-dot engine.
    engine.SetWidth(640);
    engine.SetHeight(480);
    EXPECT_EQ(engine.Width(), 1500);
    EXPECT_EQ(engine.Height(), 1000);
}

TEST(Geometry, SwitchingToColouredDotClampsUnderThePreviousKind) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(4);
    engine.SetStereoType(TStereoGramType::sgtColoredDot); // empty depth map: 0 clamps to 600
    EXPECT_EQ(engine.Width(), 600);
    EXPECT_EQ(engine.Height(), 600);
    // The switch to coloured dot keeps the old factor, and only the next write brings it down to
    // 1. A switch to fast random-dot, below, resets it at once.
    EXPECT_EQ(engine.Oversampling(), 4);
    engine.SetOversampling(4);
    EXPECT_EQ(engine.Oversampling(), 1);

    TStereogram textured;
    textured.SetStereoType(TStereoGramType::sgtTextured);
    textured.SetOversampling(12);
    EXPECT_EQ(textured.Oversampling(), 8);
    textured.SetStereoType(TStereoGramType::sgtFastRandomDot);
    EXPECT_EQ(textured.Oversampling(), 1);
}

TEST(Geometry, DepthMapOnlyGrowsTheOutput) {
    TStereogram engine;
    engine.SetDepthMap(GreyPicture(2000, 300, 0));
    // The width grows from 800 but stops at the limit of 1024. The map's 300 rows are fewer than
    // 600, so the height stays.
    EXPECT_EQ(engine.Width(), 1024);
    EXPECT_EQ(engine.Height(), 600);
}

TEST(Geometry, EyeSeparationRoundsHalvesToEven) {
    // 75 * 2.5 = 187.5 goes up to 188, while 73 * 2.5 = 182.5 goes down to 182; rounding halves
    // upwards would give 183.
    for (const auto& [dpi, eye] : {std::pair{75, 188}, std::pair{73, 182}, std::pair{72, 180}}) {
        TStereogram engine;
        engine.SetDPI(dpi);
        EXPECT_EQ(engine.Geometry().EyeSeparationPx, eye) << dpi;
    }
}

TEST(Geometry, TexturedWithANarrowMask) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(4);
    engine.SetMaskMap(GreyPicture(64, 64, 128));
    const TStereogramGeometry& g = engine.Geometry();
    // The mask is narrower than the separation of 90, so it sets the pattern width. Oversampled
    // four times that is 256 of 3200 columns: the start is 1600 - 128 = 1472, and 1472 % 256 = 192
    // leaves a phase of 64.
    EXPECT_EQ(g.PatternWidth, 64);
    EXPECT_EQ(g.PatternWidthOs, 256);
    EXPECT_EQ(g.WidthOs, 3200);
    EXPECT_EQ(g.CenterStart, 1472);
    EXPECT_EQ(g.PatternPhase, 64);
    EXPECT_EQ(g.PatternHeight, 64);
    EXPECT_EQ(g.SeparationTable[0], 360);
    EXPECT_EQ(g.SeparationTable[255], 240);

    engine.SetMaskMap(GreyPicture(200, 64, 128));
    // Now the mask is wider than the separation, which becomes the limit instead.
    EXPECT_EQ(engine.Geometry().PatternWidth, 90);
}

TEST(Geometry, RandomDotTexturedPatternIsSquare) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtRandomDotTextured);
    engine.SetOversampling(4);
    const TStereogramGeometry& g = engine.Geometry();
    // Without a mask the separation of 90 serves for both sides. The start is 1600 - 180 = 1420,
    // and 1420 % 360 = 340 leaves a phase of 20.
    EXPECT_EQ(g.PatternWidth, 90);
    EXPECT_EQ(g.PatternHeight, 90);
    EXPECT_EQ(g.CenterStart, 1420);
    EXPECT_EQ(g.PatternPhase, 20);
}

// Guards against a caller that reads the geometry after a writer that leaves it stale.
TEST(Geometry, EveryWriterLeavesTheGeometryCurrent) {
    TStereogram engine;
    engine.SetWidth(300);
    EXPECT_EQ(engine.Geometry().CenterStart, 105);
    engine.SetHeight(200);
    EXPECT_EQ(engine.Geometry().DepthOffsetY, 100);
    engine.SetDepthMap(GreyPicture(100, 100, 0));
    EXPECT_EQ(engine.Geometry().DepthOffsetX, 100);
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(4);
    EXPECT_EQ(engine.Geometry().WidthOs, 1200);
    EXPECT_EQ(engine.Geometry().SeparationTable[0], 360);
    engine.SetMaskMap(GreyPicture(64, 64, 128));
    EXPECT_EQ(engine.Separation(), 64);
    engine.SetBlur(TBlurType::blurHeavy);
    EXPECT_EQ(engine.Geometry().BlurDivisor, 7);
}

TEST(Geometry, CheckedGeometryRaisesWhatARunWouldRaise) {
    TStereogram engine;
    EXPECT_NO_THROW(engine.CheckedGeometry());
    EXPECT_THROW(engine.SetMax3Ddepth(0), EDivByZero);
    // A writer that cannot fail still leaves the failure to be reported.
    engine.SetWidth(300);
    EXPECT_THROW(engine.CheckedGeometry(), EDivByZero);
    // Level 146 lies 720 pixels deep, just where a viewer 10 inches behind the picture stands:
    // the geometry holds, the separation table divides by zero.
    engine.SetMax3Ddepth(14);
    EXPECT_NO_THROW(engine.SetObservDistance(-10));
    EXPECT_THROW(engine.CheckedGeometry(), EZeroDivide);
    engine.SetObservDistance(14);
    EXPECT_EQ(engine.CheckedGeometry().Separation, 90);
}

TEST(Separation, WritesTheFarPlaneDepthCutToThreeDecimals) {
    struct Case {
        int value;
        double max3d, min3d;
        int separation;
    };
    // The far depth is s * 1008 / (180 - s) pixels plus one, turned into inches and cut: for 100
    // that is 1261 / 72 = 17.5138, stored as 17.513. The near depth stays at 7 unless the far one
    // falls below it; then it is set 5 inches lower, as with 200.
    const Case cases[] = {
        {90, 14.013, 7, 90},
        {100, 17.513, 7, 100},
        {60, 7.013, 7, 60},
        {200, -139.986, -144.986, 200}, // beyond the eye separation the far plane flips
    };
    for (const Case& c : cases) {
        TStereogram engine;
        engine.SetSeparation(c.value);
        EXPECT_DOUBLE_EQ(engine.Max3Ddepth(), c.max3d) << c.value;
        EXPECT_DOUBLE_EQ(engine.Min3Ddepth(), c.min3d) << c.value;
        EXPECT_EQ(engine.Separation(), c.separation) << c.value;
    }
}

// Guards against precision loss in the inverse: every separation short of the eye separation
// must come back exactly.
TEST(Separation, RoundTripsEveryValueBelowTheEyeSeparation) {
    for (int dpi : {72, 96, 150}) {
        TStereogram engine;
        engine.SetDPI(dpi);
        // Exact in integers because each DPI here is even. The loop must stop short of this value,
        // where the divisor eye - value becomes 0.
        const int eye = dpi * 5 / 2;
        for (int value = 1; value < eye; ++value) {
            engine.SetSeparation(value);
            ASSERT_EQ(engine.Separation(), value) << "dpi " << dpi;
        }
    }
}

TEST(Separation, AtTheEyeSeparationFailsAndChangesNothing) {
    TStereogram engine;
    try {
        engine.SetSeparation(180);
        FAIL();
    } catch (const EZeroDivide& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    // The inverse fails before it stores anything, so both depths are the initial ones.
    EXPECT_EQ(engine.Max3Ddepth(), 14.0);
    EXPECT_EQ(engine.Min3Ddepth(), 7.0);
    EXPECT_EQ(engine.Separation(), 90);

    // With no viewing distance the dividend is 0 too, and 0 / 0 is an invalid operation, not a
    // division by zero.
    engine.SetObservDistance(0);
    EXPECT_THROW(engine.SetSeparation(180), EInvalidOp);
}

TEST(Separation, ZeroStoresTheDepthsThenFailsInTheGeometry) {
    TStereogram engine;
    // The depth is 0 + 1 pixel, 1 / 72 = 0.0138 inches, cut to 0.013. It gives a separation that
    // comes out as 0, so the error arises only in the update, after both depths are stored.
    EXPECT_THROW(engine.SetSeparation(0), EDivByZero);
    EXPECT_DOUBLE_EQ(engine.Max3Ddepth(), 0.013);
    EXPECT_DOUBLE_EQ(engine.Min3Ddepth(), -4.987);
    EXPECT_EQ(engine.Separation(), 0);
}

TEST(Geometry, FailedUpdateKeepsTheStepsBeforeTheDivision) {
    TStereogram engine;
    engine.SetWidth(300);
    try {
        // A far depth of 0 makes the pattern width 0. The centre start is still computed, 150 - 0,
        // but the phase needs a remainder by the pattern width and throws. The old phase was 90 -
        // 105 % 90 = 75.
        engine.SetMax3Ddepth(0);
        FAIL();
    } catch (const EDivByZero& e) {
        EXPECT_STREQ(e.what(), "Division by zero");
    }
    const TStereogramGeometry& g = engine.Geometry();
    EXPECT_EQ(engine.Max3Ddepth(), 0.0);
    EXPECT_EQ(engine.Separation(), 0);
    EXPECT_EQ(g.PatternWidthOs, 0);
    EXPECT_EQ(g.CenterStart, 150);   // updated before the failing step
    EXPECT_EQ(g.PatternPhase, 75);   // kept from before
    EXPECT_EQ(g.NearDepthPx, 504.0); // kept from before

    // Throws again because the far depth is still 0, yet the 3 is kept: once the far depth is
    // valid, 3 * 72 = 216 appears.
    EXPECT_THROW(engine.SetMin3Ddepth(3), EDivByZero);
    EXPECT_EQ(engine.Geometry().NearDepthPx, 504.0);
    engine.SetMax3Ddepth(14);
    EXPECT_EQ(engine.Geometry().NearDepthPx, 216.0);
}

TEST(Geometry, ZeroDpiIsAnInvalidOperationNotACrash) {
    TStereogram engine;
    engine.SetWidth(1);
    // Eye separation, far depth and view distance all scale with the DPI, so all are 0. The 0
    // stays stored although the writer threw.
    EXPECT_THROW(engine.SetDPI(72), EInvalidOp); // halved to 0: 0 / 0 in the pattern width
    EXPECT_EQ(engine.DPI(), 0);
}

} // namespace
} // namespace dotforge
