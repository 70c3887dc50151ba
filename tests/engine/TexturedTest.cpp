#include "EngineFixtures.h"
#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dotforge {
namespace {

// The pictures of textured runs, on one thread and on several.
class TexturedPicture : public testing::OnThreads {};
INSTANTIATE_TEST_SUITE_P(Rows, TexturedPicture, ::testing::ValuesIn(testing::kThreadCounts),
                         testing::ThreadsName);

using testing::CoordinatePicture;
using testing::GenerateError;
using testing::GreyPicture;
using testing::PaintedPicture;
using testing::PixelOf;
using testing::SeedAfter;

using TLinks = std::vector<std::pair<int, int>>;

// The links of columns 0 to columns - 1, checked to be mutual.
TLinks LinksOf(const std::int32_t* lookLeft, const std::int32_t* lookRight, int columns) {
    TLinks links;
    for (int i = 0; i < columns; ++i) {
        const int right = lookRight[i];
        if (right != i) {
            links.emplace_back(i, right);
            EXPECT_EQ(lookLeft[right], i) << "link (" << i << ", " << right << ")";
        }
        const int left = lookLeft[i];
        if (left != i) {
            EXPECT_EQ(lookRight[left], i) << "link (" << left << ", " << i << ")";
        }
    }
    return links;
}

TEST(TexturedLinks, NarrowerLinkWinsAtASharedEnd) {
    struct Case {
        const char* name;
        TLinks before;
        std::pair<int, int> constraint;
        bool accepted;
        TLinks after;
    };
    const Case cases[] = {
        {"both ends taken by wider links", {{2, 10}, {5, 14}}, {5, 10}, true, {{5, 10}}},
        // A link broken at the right end stays broken when the left end then refuses.
        {"break then refuse", {{2, 10}, {5, 8}}, {5, 10}, false, {{5, 8}}},
        {"narrower link at the right end", {{6, 10}}, {5, 10}, false, {{6, 10}}},
        // The left end is checked even after the right end refused.
        {"refuse then break", {{6, 10}, {5, 14}}, {5, 10}, false, {{6, 10}}},
        {"identical link", {{5, 10}}, {5, 10}, false, {{5, 10}}},
        {"separation 0 frees the column", {{3, 7}, {7, 12}}, {7, 7}, true, {}},
        {"free ends", {{1, 4}}, {5, 10}, true, {{1, 4}, {5, 10}}},
    };
    for (const Case& c : cases) {
        std::array<std::int32_t, 20> lookLeft{};
        std::array<std::int32_t, 20> lookRight{};
        for (int i = 0; i < 20; ++i)
            lookLeft[i] = lookRight[i] = i;
        const auto insert = [&](int left, int right) {
            return InsertLookLink(lookLeft.data(), lookRight.data(), left, right);
        };
        for (const auto& [left, right] : c.before)
            ASSERT_TRUE(insert(left, right));
        EXPECT_EQ(insert(c.constraint.first, c.constraint.second), c.accepted) << c.name;
        EXPECT_EQ(LinksOf(lookLeft.data(), lookRight.data(), 20), c.after) << c.name;
    }
}

// Default geometry at oversampling 1 with a 128-pixel texture: pattern 90, centre strip from 355.
class TexturedColouring : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.SetStereoType(TStereoGramType::sgtTextured);
        engine.SetDepthMap(GreyPicture(8, 8, 0));
        engine.SetMaskMap(CoordinatePicture(128, 128));
        ASSERT_EQ(engine.Geometry().CenterStart, 355);
        run = std::make_unique<TRunContext>(engine.Settings(), engine.Geometry(), result, depth);
        PrepareBuffers(*run);
        Colour({});
        sampled = Colours();
    }
    void Colour(const TLinks& links) {
        for (int i = 0; i < 800; ++i)
            run->workspace.same[i] = run->workspace.lookRight[i] = i;
        for (const auto& [left, right] : links)
            ASSERT_TRUE(InsertLookLink(run->workspace.same.data(), run->workspace.lookRight.data(),
                                       left, right));
        // Stale colours must not show through.
        std::fill(run->workspace.rowColours.begin(), run->workspace.rowColours.end(), -1);
        ColourTexturedRow(*run, run->workspace, 3);
    }
    std::vector<std::int32_t> Colours() {
        return {run->workspace.rowColours.begin(), run->workspace.rowColours.begin() + 800};
    }
    TStereogram engine;
    TFastDIBVesk result;
    TFastDIBVesk depth;
    std::unique_ptr<TRunContext> run;
    std::vector<std::int32_t> sampled; // the colours of a row without links
};

TEST_F(TexturedColouring, CopiesFromPartnersAndFillsOneNeighbour) {
    Colour({{400, 450}, {250, 300}, {320, 380}});
    const std::vector<std::int32_t> c = Colours();
    struct Case {
        int column;
        int takesSampleOf;
    };
    const Case cases[] = {
        // Right half: copy, neighbour fill, then sampling again.
        {450, 400},
        {451, 400},
        {452, 452},
        // Left half, mirrored.
        {250, 300},
        {249, 300},
        {248, 248},
        // A left partner outside the right half has no colour yet: sample, then copy leftward.
        {380, 380},
        {381, 381},
        {320, 380},
        {319, 380},
        {318, 318}};
    for (const Case& k : cases)
        EXPECT_EQ(c[k.column], sampled[k.takesSampleOf]) << "column " << k.column;
    for (int x = 0; x < 800; ++x)
        EXPECT_NE(c[x], -1) << "column " << x;
}

// Every column samples the texture when the separation is wider than the row.
TEST_P(TexturedPicture, TextureColumnAndRowShiftOnBothSidesOfTheCentre) {
    struct Sample {
        int x, textureColumn, factor;
    };
    struct Case {
        const char* name;
        int maskWidth;
        std::vector<Sample> samples;
    };
    // Width 80: a 16-pixel texture gives the centre strip 32 to 47; a 128-pixel texture leaves
    // the pattern at 90, wider than the row, so the strip would start at -5.
    const Case cases[] = {
        {"narrow texture",
         16,
         {{32, 0, 0},
          {47, 15, 0},
          {48, 0, 1},
          {79, 15, 2},
          {31, 15, 1},
          {17, 1, 1},
          // The first column of each repeat on the left takes the next repeat's shift.
          {16, 0, 2},
          {15, 15, 2},
          {1, 1, 2},
          {0, 0, 3}}},
        {"pattern wider than the row", 128, {{0, 5, 0}, {40, 45, 0}, {79, 84, 0}}},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        UseThreads(engine);
        engine.SetStereoType(TStereoGramType::sgtTextured);
        engine.SetDepthMap(GreyPicture(80, 20, 0));
        engine.SetMaskMap(CoordinatePicture(c.maskWidth, 16));
        engine.SetWidth(80);
        engine.SetHeight(20);
        engine.Generate();
        const TPicture& result = engine.ResultPicture();
        ASSERT_EQ(engine.Geometry().RowShift, 4);
        for (const int row : {0, 14})
            for (const Sample& s : c.samples)
                EXPECT_EQ(PixelOf(result, s.x, row),
                          PixelOf(engine.MaskMap(), s.textureColumn, (row + 4 * s.factor) % 16))
                    << c.name << ", row " << row << ", column " << s.x;
    }
}

TEST_P(TexturedPicture, UniformDepthRepeatsWithItsSeparationFromTheCentreStrip) {
    struct Case {
        std::uint8_t grey;
        int oversampling;
    };
    for (const Case c : {Case{0, 1}, Case{255, 1}, Case{0, 2}, Case{255, 2}}) {
        TStereogram engine;
        UseThreads(engine);
        engine.SetStereoType(TStereoGramType::sgtTextured);
        engine.SetOversampling(c.oversampling);
        engine.SetDepthMap(GreyPicture(800, 130, c.grey));
        engine.SetMaskMap(CoordinatePicture(128, 128));
        engine.SetHeight(130);
        engine.Generate();
        const TStereogramGeometry& g = engine.Geometry();
        const int period = g.SeparationTable[c.grey] / c.oversampling;
        ASSERT_EQ(period, c.grey == 0 ? 90 : 60);
        const TPicture& result = engine.ResultPicture();
        const std::string name =
            "grey " + std::to_string(c.grey) + ", oversampling " + std::to_string(c.oversampling);
        for (const int row : {0, 1, 127, 129}) {
            for (int x = 0; x + period < 800; ++x)
                ASSERT_EQ(PixelOf(result, x, row), PixelOf(result, x + period, row))
                    << name << ", row " << row << ", column " << x;
            // The centre strip starts at texture column 0 and samples the row itself.
            for (int t = 0; t < period; ++t)
                ASSERT_EQ(PixelOf(result, g.CenterStart / c.oversampling + t, row),
                          PixelOf(engine.MaskMap(), t, row % 128))
                    << name << ", row " << row << ", texture column " << t;
        }
    }
}

TEST_P(TexturedPicture, OversampledColumnsAverageByteByByteTruncated) {
    // Even texture columns (r 64, g 0, b 255), odd ones (r 128, g 1, b 0). Width 81 against a
    // 16-pixel pattern puts every output pixel over one even and one odd texture column, and the
    // separation exceeds the row, so every column samples.
    const TPicture stripes = PaintedPicture(16, 16, [](int x, int) {
        return x % 2 == 0 ? TDibColor{255, 0, 64} : TDibColor{0, 1, 128};
    });
    for (const int oversampling : {2, 4, 8}) {
        TStereogram engine;
        UseThreads(engine);
        engine.SetStereoType(TStereoGramType::sgtTextured);
        engine.SetOversampling(oversampling);
        engine.SetDepthMap(GreyPicture(81, 4, 0));
        engine.SetMaskMap(stripes);
        engine.SetWidth(81);
        engine.SetHeight(4);
        engine.Generate();
        const TPicture& result = engine.ResultPicture();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 81; ++x)
                ASSERT_EQ(PixelOf(result, x, y), (TDibColor{127, 0, 96}))
                    << "oversampling " << oversampling << " at (" << x << ", " << y << ")";
    }
}

TEST(RandomTexture, BlackShareFollowsDotIntensity) {
    struct Case {
        int intensity;
        double blackShare;
    };
    for (const Case c : {Case{50, 0.51}, Case{1, 0.02}, Case{99, 1.0}}) {
        TStereogram engine;
        engine.SetStereoType(TStereoGramType::sgtRandomDotTextured);
        engine.SetDotIntensity(c.intensity);
        TFastDIBVesk result;
        TFastDIBVesk depth;
        TRunContext run(engine.Settings(), engine.Geometry(), result, depth);
        run.workspace.random.SetSeed(12345);
        MakeRandomTexture(run);
        const TFastDIBVesk& texture = run.mask;
        ASSERT_EQ(texture.Width(), 90);
        ASSERT_EQ(texture.Height(), 600);
        int black = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 90; ++x) {
                const TDibColor p = texture.GetPixel(y, x);
                ASSERT_TRUE(p == (TDibColor{0, 0, 0}) || p == (TDibColor{255, 255, 255}));
                black += p.r == 0;
            }
        }
        EXPECT_NEAR(black / (90.0 * 600), c.blackShare, 0.01) << "intensity " << c.intensity;
    }
}

TEST(RandomTexture, ColourBytesAndTheirShares) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtRandomDotTextured);
    engine.SetRandomDotColor(TRandomDotColorType::dctRGB);
    TFastDIBVesk result;
    TFastDIBVesk depth;
    TRunContext run(engine.Settings(), engine.Geometry(), result, depth);
    MakeRandomTexture(run);
    const TFastDIBVesk& texture = run.mask;
    std::map<int, int> red, blue;
    for (int y = 0; y < texture.Height(); ++y) {
        for (int x = 0; x < texture.Width(); ++x) {
            const TDibColor p = texture.GetPixel(y, x);
            ++red[p.r];
            ++blue[p.b];
            ASSERT_EQ(p.g % 64, 0);
        }
    }
    const double pixels = texture.Width() * texture.Height();
    ASSERT_EQ(red.size(), 4u);
    ASSERT_EQ(blue.size(), 4u);
    for (const auto& [value, count] : red)
        EXPECT_NEAR(count / pixels, 0.25, 0.01) << value;
    // Blue draws from five values, and 320 wraps to 64.
    EXPECT_NEAR(blue[64] / pixels, 0.4, 0.01);
    for (const int value : {0, 128, 192})
        EXPECT_NEAR(blue[value] / pixels, 0.2, 0.01) << value;
}

TEST_P(TexturedPicture, IsDrawnColumnByColumnRightAfterTheReseed) {
    // Black depth: the centre strip of every row shows texture columns 0 to 89 of that row.
    TStereogram engine;
    UseThreads(engine);
    engine.SetStereoType(TStereoGramType::sgtRandomDotTextured);
    engine.SetDepthMap(GreyPicture(800, 100, 0));
    engine.SetHeight(100);
    engine.SetFixedSeed(777);
    engine.Generate();
    TRandom random;
    random.SetSeed(777);
    std::vector<bool> black(90 * 100); // column-major, as drawn
    for (std::size_t i = 0; i < black.size(); ++i)
        black[i] = random.Next(100) <= 50;
    const TPicture& result = engine.ResultPicture();
    for (const int row : {0, 57})
        for (int t = 0; t < 90; ++t)
            ASSERT_EQ(PixelOf(result, 355 + t, row).r == 0, black[t * 100 + row])
                << "row " << row << ", texture column " << t;
}

TEST_P(TexturedPicture, ColourBytesAreDrawnRedGreenBlue) {
    TStereogram engine;
    UseThreads(engine);
    engine.SetStereoType(TStereoGramType::sgtRandomDotTextured);
    engine.SetRandomDotColor(TRandomDotColorType::dctRGB);
    engine.SetDepthMap(GreyPicture(800, 100, 0));
    engine.SetHeight(100);
    engine.SetFixedSeed(4321);
    engine.Generate();
    TRandom random;
    random.SetSeed(4321);
    const auto byte = [&random](std::uint32_t range) {
        return static_cast<std::uint8_t>(random.Next(range) * 64 + 64);
    };
    const TPicture& result = engine.ResultPicture();
    for (int t = 0; t < 90; ++t) {
        for (int row = 0; row < 100; ++row) {
            const std::uint8_t red = byte(4), green = byte(4), blue = byte(5);
            if (row != 3) continue;
            ASSERT_EQ(PixelOf(result, 355 + t, row), (TDibColor{blue, green, red}))
                << "texture column " << t;
        }
    }
}

// Oversampled columns share their pixel's separation, so blur draws once per output pixel; the
// random texture draws once (black and white) or three times (colour) per texture pixel.
TEST(TexturedRow, DrawsPerRun) {
    struct Case {
        const char* name;
        TStereoGramType kind;
        TRandomDotColorType colour;
        TBlurType blur;
        int oversampling, width, height, maskWidth;
        std::int64_t draws;
    };
    const Case cases[] = {
        {"textured, blur", TStereoGramType::sgtTextured, TRandomDotColorType::dctBlackWhite,
         TBlurType::blurLight, 4, 40, 30, 128, 40 * 30},
        {"textured, no blur", TStereoGramType::sgtTextured, TRandomDotColorType::dctBlackWhite,
         TBlurType::blurNone, 8, 40, 30, 128, 0},
        {"random texture", TStereoGramType::sgtRandomDotTextured,
         TRandomDotColorType::dctBlackWhite, TBlurType::blurNone, 4, 40, 100, 128, 90 * 100},
        {"colour texture and blur", TStereoGramType::sgtRandomDotTextured,
         TRandomDotColorType::dctRGB, TBlurType::blurHeavy, 2, 40, 100, 128,
         3 * 90 * 100 + 40 * 100},
        // A 16-pixel pattern over 10 rows: without links the row shifts read all 16 texture
        // rows, so the texture must have them although the picture is lower.
        {"random texture, low picture", TStereoGramType::sgtRandomDotTextured,
         TRandomDotColorType::dctBlackWhite, TBlurType::blurNone, 1, 80, 10, 16, 16 * 16},
        // A 90-pixel pattern over a 40 x 10 picture: no row reaches beyond factor 2 x 4 rows of
        // shift, so 18 texture rows do; all 90 used to cost the pattern width squared.
        {"random texture, pattern wider than the row", TStereoGramType::sgtRandomDotTextured,
         TRandomDotColorType::dctBlackWhite, TBlurType::blurNone, 1, 40, 10, 128, 90 * 18},
        // Rows narrower than the pattern: every column is free, one blur draw and one dot each.
        {"fast random dot, blur", TStereoGramType::sgtFastRandomDot,
         TRandomDotColorType::dctBlackWhite, TBlurType::blurLight, 1, 40, 30, 128, 2 * 40 * 30},
        {"fast random dot, colour and blur", TStereoGramType::sgtFastRandomDot,
         TRandomDotColorType::dctRGB, TBlurType::blurHeavy, 1, 40, 30, 128, 4 * 40 * 30},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        engine.SetStereoType(c.kind);
        engine.SetRandomDotColor(c.colour);
        engine.SetBlur(c.blur);
        engine.SetOversampling(c.oversampling);
        engine.SetDepthMap(GreyPicture(c.width, c.height, 0));
        engine.SetMaskMap(CoordinatePicture(c.maskWidth, 16));
        engine.SetWidth(c.width);
        engine.SetHeight(c.height);
        engine.SetFixedSeed(99);
        engine.Generate();
        EXPECT_EQ(testing::TInspectedRun(engine).run.workspace.random.Seed(),
                  SeedAfter(99, c.draws))
            << c.name;
    }
}

TEST(TexturedRow, UnusablePatternsAreRefusedBeforeRendering) {
    struct Case {
        const char* name;
        TStereoGramType kind;
        int oversampling;
        double max3Ddepth;
        TPicture mask;
        const char* message;
    };
    const std::string negative =
        "Separation is -13 pixels; textured stereograms need at least 1 (check the depths)";
    const Case cases[] = {
        {"negative pattern", TStereoGramType::sgtTextured, 1, -1, GreyPicture(64, 64, 9),
         negative.c_str()},
        {"negative random pattern",
         TStereoGramType::sgtRandomDotTextured,
         4,
         -1,
         {},
         negative.c_str()},
        {"zero pattern", TStereoGramType::sgtRandomDotTextured, 1, 0, {}, "Division by zero"},
        {"mask without rows", TStereoGramType::sgtTextured, 1, 14,
         TPicture(TBitmap(64, 0, TPixelFormat::pf24bit)), "MaskMap is empty"},
        // A far plane just in front of the viewer: a pattern of about 50 million pixels.
        {"pattern beyond 32-bit column sums",
         TStereoGramType::sgtRandomDotTextured,
         8,
         -14.00005,
         {},
         "Textured rows are limited to 268435456 oversampled columns"},
    };
    for (const Case& c : cases) {
        TStereogram configured;
        configured.SetStereoType(c.kind);
        configured.SetOversampling(c.oversampling);
        configured.SetDepthMap(GreyPicture(40, 30, 128));
        configured.SetMaskMap(c.mask);
        configured.SetFixedSeed(5);
        // Settings taken over as they stand, as a snapshot is: a writer would refuse a far depth
        // of 0, the run recomputes the geometry and must refuse it too.
        TStereogramSettings settings = configured.Settings();
        settings.Max3Ddepth = c.max3Ddepth;
        TStereogram engine(settings);
        int rows = 0;
        engine.OnProcessMessages = [&rows] { ++rows; };
        EXPECT_EQ(GenerateError(engine), c.message) << c.name;
        EXPECT_EQ(rows, 0) << c.name << ": nothing was rendered";
        // The refusal leaves no run behind: corrected settings render.
        engine.SetMax3Ddepth(14);
        engine.SetMaskMap(GreyPicture(64, 64, 9));
        EXPECT_EQ(GenerateError(engine), "") << c.name;
        EXPECT_EQ(engine.Progress(), 100) << c.name;
    }
}

TEST(TexturedRow, NegativeSeparationsMakeNoConstraint) {
    // Depths that reach in front of the viewer: white gives a separation of -97.
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(2);
    engine.SetDepthMap(GreyPicture(200, 10, 255));
    engine.SetMaskMap(CoordinatePicture(128, 128));
    engine.SetWidth(200);
    engine.SetHeight(10);
    engine.SetMin3Ddepth(-5);
    engine.SetFixedSeed(1);
    ASSERT_LT(engine.Geometry().SeparationTable[255], 0);
    const testing::TInspectedRun inspected(engine);
    EXPECT_EQ(
        LinksOf(inspected.run.workspace.same.data(), inspected.run.workspace.lookRight.data(), 400),
        TLinks{});
}

TEST_P(TexturedPicture, RowsWiderThanTheClassicArrays) {
    // A coloured-dot width follows the depth map and stays when the kind changes.
    TStereogram engine;
    UseThreads(engine);
    engine.SetStereoType(TStereoGramType::sgtColoredDot);
    engine.SetDepthMap(GreyPicture(9000, 3, 0));
    engine.SetHeight(3);
    engine.SetStereoType(TStereoGramType::sgtTextured);
    engine.SetOversampling(2);
    engine.SetMaskMap(CoordinatePicture(128, 128));
    engine.Generate();
    ASSERT_EQ(engine.Geometry().WidthOs, 18000);
    const TPicture& result = engine.ResultPicture();
    for (int x = 0; x + 90 < 9000; ++x)
        ASSERT_EQ(PixelOf(result, x, 2), PixelOf(result, x + 90, 2)) << "column " << x;
}

} // namespace
} // namespace dotforge
