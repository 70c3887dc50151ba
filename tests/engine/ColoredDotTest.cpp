#include "EngineFixtures.h"
#include "engine/Stereogram.h"
#include "testsupport/SamePixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dotforge {
namespace {

// Coloured dots always render on one thread; the fast random-dot pictures they are compared with
// follow the thread count.
class ColoredDotPicture : public testing::OnThreads {};
INSTANTIATE_TEST_SUITE_P(Rows, ColoredDotPicture, ::testing::ValuesIn(testing::kThreadCounts),
                         testing::ThreadsName);

using testing::CoordinatePicture;
using testing::GreyPicture;
using testing::PaintedPicture;
using testing::PixelOf;
using testing::SamePixels;

// Depths from far to near across the row, so that links of many widths occur.
TPicture RampDepth(int width, int height) {
    return PaintedPicture(width, height, [width](int x, int) {
        const auto v = static_cast<std::uint8_t>(x * 255 / width);
        return TDibColor{v, v, v};
    });
}

void SetUpColouredDot(TStereogram& engine, const TPicture& depth, const TPicture& mask) {
    engine.SetStereoType(TStereoGramType::sgtColoredDot);
    engine.SetDepthMap(depth);
    engine.SetMaskMap(mask);
    engine.SetWidth(depth.Width()); // both follow the depth map under coloured dot
    engine.SetHeight(depth.Height());
}

TEST_P(ColoredDotPicture, BlackMaskGivesTheFastRandomDotRowDrawForDraw) {
    struct Case {
        const char* name;
        TBlurType blur;
        TRandomDotColorType colour;
        int width;
    };
    const Case cases[] = {
        {"black and white", TBlurType::blurNone, TRandomDotColorType::dctBlackWhite, 300},
        {"colour, heavy blur", TBlurType::blurHeavy, TRandomDotColorType::dctRGB, 300},
        {"medium blur", TBlurType::blurMedium, TRandomDotColorType::dctBlackWhite, 300},
        {"wider than the classic arrays", TBlurType::blurNone, TRandomDotColorType::dctBlackWhite,
         9000},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        UseThreads(engine);
        SetUpColouredDot(engine, RampDepth(c.width, 40), GreyPicture(c.width, 40, 0));
        engine.SetBlur(c.blur);
        engine.SetRandomDotColor(c.colour);
        engine.SetFixedSeed(2024);
        engine.Generate();
        const TPicture coloured = engine.ResultPicture();
        const std::uint32_t seedAfter = testing::TInspectedRun(engine).run.workspace.random.Seed();

        engine.SetStereoType(
            TStereoGramType::sgtFastRandomDot); // keeps the width, even beyond the clamp
        engine.Generate();
        EXPECT_TRUE(SamePixels(coloured, engine.ResultPicture())) << c.name;
        EXPECT_EQ(seedAfter, testing::TInspectedRun(engine).run.workspace.random.Seed()) << c.name;
    }
}

TEST(ColoredDot, FreeColumnTakesItsOwnMaskColourByTheIntensitysChance) {
    // A row narrower than the separation has no links: no exchange, and every column is free.
    // A coloured mask pixel shows with chance 1 in (16 - DotIntensity div 10); intensities whose
    // tens and units differ catch a remainder taken for the quotient.
    struct Case {
        int intensity;
        std::uint32_t chances;
    };
    for (const Case c : {Case{99, 7}, Case{50, 11}, Case{5, 16}, Case{72, 9}}) {
        TStereogram engine;
        SetUpColouredDot(engine, GreyPicture(60, 20, 0), CoordinatePicture(60, 20));
        engine.SetDotIntensity(c.intensity);
        engine.SetFixedSeed(31);
        engine.Generate();
        const TPicture& result = engine.ResultPicture();

        TRandom random;
        random.SetSeed(31);
        int shown = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 59; x >= 0; --x) {
                const std::uint8_t dot =
                    random.Next(100) <= static_cast<std::uint32_t>(c.intensity) ? 0 : 255;
                const bool fires = random.Next(c.chances) == 1;
                if (fires) random.Next(2); // the source is x either way
                const TDibColor expected =
                    fires ? PixelOf(engine.MaskMap(), x, y) : TDibColor{dot, dot, dot};
                ASSERT_EQ(PixelOf(result, x, y), expected)
                    << "intensity " << c.intensity << " at (" << x << ", " << y << ")";
                shown += fires;
            }
        }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(testing::TInspectedRun(engine).run.workspace.random.Seed(), random.Seed());
    }
}

TEST(ColoredDot, ExchangeTradesWithTheLeftEndOfTheLink) {
    // Black depth, width 100: columns 45 to 54 link (x - 45, x + 45). Only the mask pixel of
    // column 50, the centre of the link (5, 95), is coloured; new dots are black.
    const TDibColor green{0, 200, 0};
    TStereogram engine;
    SetUpColouredDot(engine, GreyPicture(100, 40, 0), PaintedPicture(100, 40, [&](int x, int) {
                         return x == 50 ? green : TDibColor{};
                     }));
    engine.SetDotIntensity(99);
    engine.SetFixedSeed(4711);
    engine.Generate();
    const TPicture& result = engine.ResultPicture();

    TRandom random;
    random.SetSeed(4711);
    int taken = 0, lost = 0, sharedWithPartner = 0;
    for (int y = 0; y < 40; ++y) {
        // On 1 column 5 takes the colour; on 0 column 50 takes the black of column 5.
        const bool traded = random.Next(2) == 1;
        (traded ? taken : lost) += 1;
        std::vector<TDibColor> row(100);
        for (int x = 99; x >= 0; --x) {
            if (x >= 10) random.Next(100);
            if (!traded || (x != 50 && x != 5) || random.Next(7) != 1) continue;
            const bool fromItself = random.Next(2) == 1;
            if (x == 50) row[50] = green; // a free column: its own colour either way
            if (x == 5 && fromItself) row[5] = row[95] = green;
            sharedWithPartner += x == 5 && fromItself;
        }
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(PixelOf(result, x, y), row[x]) << "(" << x << ", " << y << ")";
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(lost, 0);
    EXPECT_GT(sharedWithPartner, 0);
    EXPECT_EQ(testing::TInspectedRun(engine).run.workspace.random.Seed(), random.Seed());
}

TEST(ColoredDot, MaskColoursStayInTheirRow) {
    // Every mask row has its own blue byte; with black new dots any colour in the result must
    // come from the mask row of the same row.
    TStereogram engine;
    SetUpColouredDot(engine, RampDepth(400, 50), CoordinatePicture(400, 50));
    engine.SetDotIntensity(99);
    engine.SetFixedSeed(8);
    engine.Generate();
    const TPicture& result = engine.ResultPicture();
    int coloured = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 400; ++x) {
            const TDibColor p = PixelOf(result, x, y);
            if (p == TDibColor{}) continue;
            ++coloured;
            ASSERT_EQ(p.b, y) << "(" << x << ", " << y << ")";
            ASSERT_EQ(p.r, 255) << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(coloured, 400);
}

TEST_P(ColoredDotPicture, EveryRunStartsFromTheUnchangedMask) {
    // A mask that is coloured in patches, so that exchanges turn some of its pixels black.
    const TPicture mask = PaintedPicture(300, 40, [](int x, int y) {
        return (x / 7 + y / 5) % 2 ? TDibColor{0, 200, 30} : TDibColor{};
    });
    TStereogram engine;
    UseThreads(engine);
    SetUpColouredDot(engine, RampDepth(300, 40), mask);
    engine.SetFixedSeed(55);
    engine.Generate();
    const TPicture first = engine.ResultPicture();
    engine.Generate();
    EXPECT_TRUE(SamePixels(first, engine.ResultPicture()));
    EXPECT_TRUE(SamePixels(mask, engine.MaskMap()));
}

} // namespace
} // namespace dotforge
