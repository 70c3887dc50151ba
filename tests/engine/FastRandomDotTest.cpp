/*
 * Tests the fast random-dot kind from the bottom up: turning a pixel into a depth level, inserting
 * one link into a row, then whole pictures made from a fixed seed. The picture tests compare
 * pixels that lie one separation apart, or replay the random generator beside the result. The
 * periods of 90 and 60 columns follow from the engine's initial DPI and depths, so new defaults
 * need new numbers here. Tests on FastRandomDotPicture repeat for each thread count against the
 * same expectations.
 */
#include "EngineFixtures.h"
#include "RunContext.h"
#include "engine/Stereogram.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace dotforge {
namespace {

// The pictures of fast random-dot runs, on one thread and on several.
class FastRandomDotPicture : public testing::OnThreads {};
INSTANTIATE_TEST_SUITE_P(Rows, FastRandomDotPicture, ::testing::ValuesIn(testing::kThreadCounts),
                         testing::ThreadsName);

using testing::GreyPicture;
using testing::PaintedPicture;
using testing::PixelOf;

// TDibColor lists blue first, so {255, 0, 0} is blue, which lands in the top byte. The levels fit
// scaling the 24-bit number to 0..255 and cutting the fraction: 0xFF0000 * 255 / 0xFFFFFF =
// 254.004 gives 254, and blue 1 gives 0.996, so 0.
TEST(DepthLevel, WeighsBlueMost) {
    struct Case {
        TDibColor pixel;
        int level;
    };
    const Case cases[] = {
        {{255, 255, 255}, 255}, {{0, 0, 0}, 0},   {{128, 128, 128}, 128},
        {{255, 0, 0}, 254},     {{0, 0, 255}, 0}, {{1, 0, 0}, 0},
    };
    TFastDIBVesk buffer;
    buffer.SetSize(1, 1);
    for (const Case& c : cases) {
        buffer.SetPixel(0, 0, c.pixel);
        const int value = ReadPixelRGB(buffer, 0, 0);
        EXPECT_EQ(value, c.pixel.b << 16 | c.pixel.g << 8 | c.pixel.r);
        EXPECT_EQ(DepthLevelOf(value), c.level);
    }
    // A grey v is v * 0x010101, and 0x010101 * 255 is 0xFFFFFF, so every grey must come back
    // exactly.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(DepthLevelOf(v << 16 | v << 8 | v), v);
}

TEST(DepthLevel, WritePixelBytesTakesRedGreenBlue) {
    TFastDIBVesk buffer;
    buffer.SetSize(2, 1);
    WritePixelBytes(buffer, 1, 0, 1, 2, 3);
    // GetPixel takes its coordinates in the opposite order to WritePixelBytes, so what was written
    // at (1, 0) is read at (0, 1).
    EXPECT_EQ(buffer.GetPixel(0, 1), (TDibColor{3, 2, 1}));
}

// Starts from a row where each column links to itself, except that column 2 already links to 7.
// Column c with separation s joins c - s / 2 to the column s further right, so the tests can aim
// at the occupied left end.
class LinkSameWalk : public ::testing::Test {
  protected:
    static constexpr int kWidth = 20;
    // Inserts the constraint of a column whose separation is s, on a row prepared by hand.
    std::optional<TLink> Link(int column, int separation) {
        return LinkSame(same.data(), kWidth, column, separation);
    }
    void SetUp() override {
        for (int x = 0; x <= kWidth; ++x)
            same[x] = x;
        same[2] = 7;
    }
    // One entry more than the row is wide: index kWidth exists but is no column, so a link
    // reaching it shows up as a changed value.
    std::array<std::int32_t, kWidth + 1> same{};
};

TEST_F(LinkSameWalk, MovesLeftEndToTheExistingPartner) {
    const std::optional<TLink> link = Link(3, 3); // (2, 5): 7 lies beyond 5, so (5, 7)
    ASSERT_TRUE(link);
    EXPECT_EQ(same[5], 7);
    EXPECT_EQ(same[2], 7);
    EXPECT_EQ(link->left, 5);
    EXPECT_EQ(link->right, 7);
}

TEST_F(LinkSameWalk, ChainsBeyondTheExistingPartner) {
    ASSERT_TRUE(Link(5, 7)); // (2, 9): 7 lies inside, so the pair becomes (7, 9)
    EXPECT_EQ(same[7], 9);
    EXPECT_EQ(same[2], 7);
}

TEST_F(LinkSameWalk, ZeroSeparationChangesNothing) {
    const auto before = same;
    // Column 2 is already linked and column 4 is free; neither may be rewritten when both ends
    // fall on the same column.
    Link(2, 0);
    Link(4, 0);
    EXPECT_EQ(same, before);
}

TEST_F(LinkSameWalk, ConstraintsOutsideTheRowAreNotInserted) {
    EXPECT_FALSE(Link(1, 4));   // left end -1
    EXPECT_FALSE(Link(17, 6));  // right end 20 = Width
    EXPECT_TRUE(Link(16, 6));   // right end 19
    EXPECT_FALSE(Link(10, -3)); // would link leftwards
    for (int x = 0; x <= kWidth; ++x) {
        // Column 2 holds the link from SetUp, and column 13 the one accepted pair, 16 - 6 / 2 = 13
        // to 19.
        if (x == 2 || x == 13) continue;
        EXPECT_EQ(same[x], x) << x;
    }
}

TPicture RunFast(TStereogram& engine, const TPicture& depth, int width, int height,
                 std::uint32_t seed) {
    // The depth map goes first because it can enlarge the output; the sizes written afterwards
    // then stand. The kind is not set here, so the engine must already be a fast random-dot one,
    // as a new engine is.
    engine.SetDepthMap(depth);
    engine.SetWidth(width);
    engine.SetHeight(height);
    engine.SetFixedSeed(seed);
    engine.Generate();
    return engine.ResultPicture();
}

int RepeatPeriodViolations(const TPicture& picture, int period, int fromColumn, int toColumn) {
    int violations = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = fromColumn; x + period < toColumn; ++x)
            if (!(PixelOf(picture, x, y) == PixelOf(picture, x + period, y))) ++violations;
    return violations;
}

TEST_P(FastRandomDotPicture, FlatDepthRepeatsWithItsSeparation) {
    for (const auto& [grey, period] : {std::pair{0, 90}, std::pair{255, 60}}) {
        TStereogram engine;
        UseThreads(engine);
        const TPicture result = RunFast(engine, GreyPicture(800, 600, grey), 800, 600, 12345);
        EXPECT_EQ(RepeatPeriodViolations(result, period, 0, 800), 0) << "grey " << grey;
        // Only the rightmost period's columns are free: the rest copy, so some column pair
        // one step off the period must differ.
        EXPECT_GT(RepeatPeriodViolations(result, period + 1, 0, 800), 0);
    }
}

// Every constraint inside the row must hold in the output, whatever the links chained into.
TEST_P(FastRandomDotPicture, EveryInRangeConstraintHolds) {
    const int width = 400, height = 60;
    // An ellipse at level 255 on a ramp that wraps from high to low gives abrupt depth steps,
    // where the links of nearby columns can collide and chain.
    const TPicture depth = PaintedPicture(300, 50, [](int x, int y) {
        const double dx = (x - 150) / 60.0, dy = (y - 25) / 20.0;
        const auto v = static_cast<std::uint8_t>(dx * dx + dy * dy < 1 ? 255 : (x * 7) % 256);
        return TDibColor{v, v, v};
    });
    TStereogram engine;
    UseThreads(engine);
    const TPicture result = RunFast(engine, depth, width, height, 99);
    const auto& g = engine.Geometry();
    int checked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The 300 x 50 map is centred in the 400 x 60 output, at offsets 50 and 5. Pixels
            // outside it count as level 0.
            const int dx = x - g.DepthOffsetX, dy = y - g.DepthOffsetY;
            int level = 0;
            if (dx >= 0 && dx < 300 && dy >= 0 && dy < 50) level = PixelOf(depth, dx, dy).b;
            const int s = g.SeparationTable[level];
            // Must split the separation as LinkSame does. With s = 90, column 45 joins 0 and 90,
            // and columns 45 to 354 are in range.
            const int left = x - s / 2, right = left + s;
            if (left < 0 || right >= width) continue;
            ++checked;
            ASSERT_EQ(PixelOf(result, left, y), PixelOf(result, right, y)) << x << "," << y;
        }
    }
    // Keeps the test from passing on skipped constraints: more than 12000 of the 24000 must have
    // been compared.
    EXPECT_GT(checked, width * height / 2);
}

TEST_P(FastRandomDotPicture, SameSeedSameOutputOtherSeedOtherOutput) {
    const TPicture depth = GreyPicture(200, 100, 128);
    for (TBlurType blur : {TBlurType::blurNone, TBlurType::blurHeavy}) {
        TStereogram a, b, c;
        for (TStereogram* engine : {&a, &b, &c})
            UseThreads(*engine);
        a.SetBlur(blur);
        b.SetBlur(blur);
        c.SetBlur(blur);
        const TPicture ra = RunFast(a, depth, 300, 120, 7);
        const TPicture rb = RunFast(b, depth, 300, 120, 7);
        const TPicture rc = RunFast(c, depth, 300, 120, 8);
        int differences = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 300; ++x) {
                ASSERT_EQ(PixelOf(ra, x, y), PixelOf(rb, x, y));
                differences += !(PixelOf(ra, x, y) == PixelOf(rc, x, y));
            }
        EXPECT_GT(differences, 0);
    }
}

// Pins the generator and the draw order: per free column, right to left, one Random(100) or
// three Random(4) for red, green and blue; each row goes on from where the row above stopped.
TEST_P(FastRandomDotPicture, FreeColumnsDrawRightToLeftFromTheSeed) {
    for (TRandomDotColorType colour :
         {TRandomDotColorType::dctBlackWhite, TRandomDotColorType::dctRGB}) {
        TStereogram engine;
        UseThreads(engine);
        engine.SetRandomDotColor(colour);
        // The level is 0 inside and outside the one-pixel map, so the separation is 90 and columns
        // 0 to 59 are copies that use up no random number.
        const TPicture result = RunFast(engine, GreyPicture(1, 1, 0), 150, 4, 4242);
        TRandom random;
        random.SetSeed(4242);
        // Next(4) yields 0 to 3, hence 64, 128, 192 and 256, and the last wraps to 0 in a byte.
        const auto byte = [&random] { return static_cast<std::uint8_t>(64 * random.Next(4) + 64); };
        for (int y = 0; y < 4; ++y) {
            for (int x = 149; x >= 60; --x) { // the 90 rightmost columns are free under level 0
                TDibColor expected;
                if (colour == TRandomDotColorType::dctBlackWhite) {
                    const std::uint8_t v = random.Next(100) <= 50 ? 0 : 255;
                    expected = {v, v, v};
                } else {
                    // Separate declarators fix the draw order as red, green, blue. Calling byte()
                    // inside the braces below would draw blue first.
                    const std::uint8_t red = byte(), green = byte(), blue = byte();
                    expected = {blue, green, red};
                }
                ASSERT_EQ(PixelOf(result, x, y), expected)
                    << "colour " << colour << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(FastRandomDot, DotColours) {
    struct Case {
        TRandomDotColorType colour;
        int intensity;
        std::set<int> allowedBytes;
    };
    // At intensity 99 every Random(100) value is at or below the limit, so no white dot may
    // appear.
    const Case cases[] = {
        {TRandomDotColorType::dctBlackWhite, 99, {0}},
        {TRandomDotColorType::dctBlackWhite, 50, {0, 255}},
        {TRandomDotColorType::dctRGB, 50, {0, 64, 128, 192}},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        engine.SetRandomDotColor(c.colour);
        engine.SetDotIntensity(c.intensity);
        const TPicture result = RunFast(engine, GreyPicture(100, 100, 0), 300, 100, 5);
        std::set<int> bytes;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x) {
                const TDibColor p = PixelOf(result, x, y);
                bytes.insert({p.b, p.g, p.r});
            }
        EXPECT_EQ(bytes, c.allowedBytes);
    }
}

TEST(FastRandomDot, LowIntensityMakesAboutTwoBlackDotsInAHundred) {
    TStereogram engine;
    engine.SetDotIntensity(1);
    // The output is just as wide as the level 0 separation, so no column is a copy and all 72000
    // dots are drawn. At intensity 1 the values 0 and 1 are black, 2 in 100; the tolerance still
    // rules out 1 in 100.
    const TPicture result = RunFast(engine, GreyPicture(1, 1, 0), 90, 800, 3);
    int black = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 90; ++x)
            black += PixelOf(result, x, y).r == 0;
    EXPECT_NEAR(black / (90.0 * 800), 0.02, 0.006);
}

// Negative depths give negative separations, which must neither link leftwards nor index
// outside the row.
TEST(FastRandomDot, NegativeSeparationsAreHarmless) {
    TStereogram engine;
    engine.SetMin3Ddepth(-20);
    engine.SetBlur(TBlurType::blurHeavy);
    // The map fills the output, so column x has level x. The near plane lies at -20 * 72 = -1440
    // pixels and the far one at 1008, which puts level 150 near -432 and its separation near 180 *
    // -432 / (1008 - 432) = -135.
    const TPicture depth = PaintedPicture(200, 50, [](int x, int) {
        const auto v = static_cast<std::uint8_t>(x);
        return TDibColor{v, v, v};
    });
    const TPicture result = RunFast(engine, depth, 200, 50, 1);
    EXPECT_EQ(result.Width(), 200);
    EXPECT_EQ(engine.Progress(), 100);
}

// A coloured-dot width is not clamped; after switching kind it must still fit the arrays.
TEST_P(FastRandomDotPicture, RowsWiderThanTheClassicArrays) {
    TStereogram engine;
    UseThreads(engine);
    // Under fast random-dot a width of 9000 would be cut to 1024, so it has to be reached under
    // coloured dot and kept through the switch.
    engine.SetStereoType(TStereoGramType::sgtColoredDot);
    engine.SetDepthMap(GreyPicture(9000, 2, 255));
    engine.SetHeight(2); // follows the depth map
    engine.SetStereoType(TStereoGramType::sgtFastRandomDot);
    engine.SetFixedSeed(1);
    engine.Generate();
    const TPicture& result = engine.ResultPicture();
    ASSERT_EQ(result.Width(), 9000);
    EXPECT_EQ(RepeatPeriodViolations(result, 60, 0, 9000), 0);
}

} // namespace
} // namespace dotforge
