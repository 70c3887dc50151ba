// Stereograms we make, and one Netpbm makes, come back as the depth pictures that made them.

#include "reveal/Reveal.h"
#include "RevealFixtures.h"
#include "engine/Stereogram.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace dotforge::revealtest {
namespace {

// One kind of stereogram and how well it must come back. The settings function edits values that
// already name the fast random dot kind, so a case states only what it changes.
struct TKindCase {
    const char* name;
    std::function<void(TSettingValues&)> settings;
    bool jpeg;
    double tolerance; // pixels of pattern width
    double share;     // the least share of pixels within it
};

// GoogleTest finds this by its name and prints the case with it when a test fails, instead of the
// bytes of the struct.
void PrintTo(const TKindCase& c, std::ostream* os) {
    *os << c.name;
}

class KindsComeBack : public ::testing::TestWithParam<TKindCase> {};

// Each case goes the whole way round: scene, stereogram, optional JPEG, reveal, comparison with
// the scene. The reveal gets the same settings as the render, so its levels can be held against
// the true ones and not merely correlated with them.
TEST_P(KindsComeBack, AsTheLevelsThatMadeThem) {
    const TKindCase& c = GetParam();
    TSettingValues settings;
    // Set before the case's own changes so that they can override it. It also gives the request
    // its geometry: settings with nothing filled in yield none, and the first case changes nothing
    // further.
    settings.StereoType = TStereoGramType::sgtFastRandomDot;
    c.settings(settings);
    const TBitmap depth = SceneDepth();
    TBitmap picture = Render(depth, settings);
    // Lossy coding alters the pixels, so points that matched exactly in the render now match only
    // approximately.
    if (c.jpeg) picture = DecodeJpeg(EncodeJpeg(picture, 80));
    const reveal::TRevealRequest request =
        reveal::RevealRequestFor(settings, picture.Width(), picture.Height());
    // An assertion that ends the test, because the geometry is dereferenced below.
    ASSERT_TRUE(request.geometry);
    const reveal::TRevealResult result = reveal::Reveal(picture, request);
    EXPECT_TRUE(result.levelsFromSettings);
    EXPECT_GE(ShareWithin(depth, result, *request.geometry, request.crossEyed, c.tolerance),
              c.share);
    // The edge strips hold no depth: they are reported, not passed off as matches.
    EXPECT_GT(result.unexplained, 0);
}

using TS = TSettingValues;
// Half a pixel is allowed where dots are neither blurred, oversampled nor recoded; the other kinds
// and coloured dots get a whole pixel. The names become part of the test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Reveal, KindsComeBack,
    ::testing::Values(
        TKindCase{"FastBlackAndWhite", [](TS&) {}, false, 0.5, 0.9},
        TKindCase{"FastColour", [](TS& s) { s.RandomDotColor = TRandomDotColorType::dctRGB; },
                  false, 0.5, 0.9},
        TKindCase{"ColouredDot", [](TS& s) { s.StereoType = TStereoGramType::sgtColoredDot; },
                  false, 1, 0.85},
        TKindCase{"LightBlur", [](TS& s) { s.Blur = TBlurType::blurLight; }, false, 1, 0.9},
        TKindCase{"HeavyBlur", [](TS& s) { s.Blur = TBlurType::blurHeavy; }, false, 1, 0.85},
        TKindCase{"RandomDotTexturedOversampled",
                  [](TS& s) {
                      s.StereoType = TStereoGramType::sgtRandomDotTextured;
                      // The table now counts quarter pixels, so the tolerance of 1 picture pixel
                      // spans 4 table units.
                      s.Oversampling = 4;
                  },
                  false, 1, 0.85},
        TKindCase{"TexturedOversampled",
                  [](TS& s) {
                      s.StereoType = TStereoGramType::sgtTextured;
                      s.Oversampling = 4;
                  },
                  false, 1, 0.85},
        TKindCase{"TexturedBlurred",
                  [](TS& s) {
                      s.StereoType = TStereoGramType::sgtTextured;
                      s.Blur = TBlurType::blurMedium;
                  },
                  false, 1, 0.85},
        TKindCase{"JpegQuality80", [](TS&) {}, true, 1, 0.85},
        TKindCase{"CrossEyed", [](TS& s) { s.CrossEyed = true; }, false, 0.5, 0.9},
        TKindCase{"OtherGeometry",
                  [](TS& s) {
                      s.DPI = 100;
                      s.Max3Ddepth = 10;
                      s.Min3Ddepth = 4;
                  },
                  false, 0.5, 0.85}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty request carries no geometry, so the pattern width has to be found in the picture
// itself and the levels are only relative. That is why the depth is judged by correlation here and
// not by ShareWithin.
TEST(Reveal, FindsThePatternWidthWithoutSettings) {
    const TBitmap depth = SceneDepth();
    const reveal::TRevealResult result =
        reveal::Reveal(Render(depth, {}), reveal::TRevealRequest{});
    EXPECT_FALSE(result.levelsFromSettings);
    // The far plane of the initial settings repeats every 90 pixels; the ground here rises to
    // level 60, a pixel or two nearer.
    EXPECT_NEAR(result.patternWidth, 89, 2);
    EXPECT_GE(Correlation(depth, result), 0.95);
}

// Viewing direction alone yields no geometry, yet it must still decide which side is light.
// Swapped depth would correlate negatively, so the bound checks the direction as well as the
// shape.
TEST(Reveal, CrossEyedWithoutSettingsStillPutsTheNearSideLight) {
    TSettingValues settings;
    settings.CrossEyed = true;
    const TBitmap depth = SceneDepth();
    const reveal::TRevealRequest request = reveal::RevealRequestFor(settings, kWidth, kHeight);
    EXPECT_FALSE(request.geometry);
    EXPECT_GE(Correlation(depth, reveal::Reveal(Render(depth, settings), request)), 0.85);
}

// Netpbm's stereogram uses its own geometry and dots; only the relative depth can come back.
TEST(Reveal, ANetpbmStereogramWithoutSettings) {
    // The shell returns non-zero if either tool is absent, and the test is then skipped, not
    // failed.
    if (std::system("command -v pamstereogram >/dev/null && command -v pnmtopng >/dev/null") != 0)
        GTEST_SKIP() << "Netpbm is not installed (scripts/install-deps installs it)";
    testing::TTempFolder dir;
    const TBitmap depth = SceneDepth(600, 300);
    {
        // The inner block closes the stream, which flushes the picture to disk before the command
        // below reads it.
        std::ofstream pgm(dir.File("depth.pgm"), std::ios::binary);
        // Binary PGM: size and highest grey as text, then one byte a pixel, row by row from the
        // top. Binary mode keeps a level of 10 from being treated as a line end.
        pgm << "P5\n600 300\n255\n";
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 600; ++x)
                pgm.put(static_cast<char>(depth.GetColor(x, y).r));
    }
    // The seed is fixed so that each run gets the same dots.
    const std::string command = "pamstereogram -randomseed 3 " + dir.File("depth.pgm").string() +
                                " 2>/dev/null | pnmtopng > " + dir.File("netpbm.png").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const TPicture picture = LoadPictureFile(dir.File("netpbm.png"));
    const reveal::TRevealResult result = reveal::Reveal(*picture.Bitmap(), {});
    EXPECT_GE(Correlation(depth, result), 0.9);
}

// The requests differ only in their thread count, and the results are compared exactly,
// floating-point values included. Dividing the work differently must not change even a rounding.
TEST(Reveal, ThreadsDoNotChangeTheResult) {
    const TBitmap picture = Render(SceneDepth(), {});
    reveal::TRevealRequest one;
    one.threads = 1;
    reveal::TRevealRequest three = one;
    three.threads = 3;
    const reveal::TRevealResult a = reveal::Reveal(picture, one);
    const reveal::TRevealResult b = reveal::Reveal(picture, three);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.confidence, b.confidence);
    EXPECT_EQ(a.separation, b.separation);
}

// The standard fixes the sequence of mt19937 for a given seed, so the noise is the same on every
// run. Green is derived from red, so each pixel uses one random number.
TBitmap Noise(int width, int height) {
    std::mt19937 random(5);
    TBitmap noise(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(random() & 0xff);
            noise.SetColor(x, y, {v, static_cast<std::uint8_t>(v ^ 0x5a), 0});
        }
    return noise;
}

// An empty picture is an invalid argument, while a picture with pixels but no repeat reports
// ENoRepeatFound. The noise is tried both without a geometry, where the width must be searched
// for, and with one, where the separations are given.
TEST(Reveal, RefusesPicturesThatDoNotRepeat) {
    EXPECT_THROW(reveal::Reveal(TBitmap(), {}), std::invalid_argument);
    EXPECT_THROW(reveal::Reveal(Noise(kWidth, kHeight), {}), reveal::ENoRepeatFound);
    EXPECT_THROW(reveal::Reveal(Noise(12, 40), {}), reveal::ENoRepeatFound);
    // Noise holds no pair at the settings' separations either.
    TSettingValues settings;
    // Naming a DPI is enough to give the request a geometry.
    settings.DPI = 72;
    EXPECT_THROW(
        reveal::Reveal(Noise(kWidth, kHeight), reveal::RevealRequestFor(settings, kWidth, kHeight)),
        reveal::ENoRepeatFound);
    // At 72 DPI a pattern is 60 to 90 pixels wide: no pair fits 40 pixels.
    EXPECT_THROW(reveal::Reveal(Noise(40, 40), reveal::RevealRequestFor(settings, 40, 40)),
                 reveal::ENoRepeatFound);
}

// The engine halves a DPI larger than the output's width or height, and the render's depth
// picture had grown the output before the DPI was written: the reveal must have that size too.
TEST(RevealRequestFor, TakesTheGeometryTheRenderHad) {
    // A DPI of 900 exceeds only the height of the first size but both sides of the second.
    for (const auto& [width, height] : {std::pair{1000, 700}, std::pair{300, 200}}) {
        TSettingValues settings;
        settings.DPI = 900;
        TStereogram engine;
        engine.SetDepthMap(TPicture(TBitmap(width, height, TPixelFormat::pf24bit)));
        ApplySettings(engine, settings);
        // The size is read back from the engine after the settings are applied, since the geometry
        // depends on the output's size and not directly on the depth picture's.
        const reveal::TRevealRequest request =
            reveal::RevealRequestFor(settings, engine.Width(), engine.Height());
        ASSERT_TRUE(request.geometry);
        EXPECT_EQ(request.geometry->separationTable, engine.CheckedGeometry().SeparationTable)
            << width << " x " << height;
    }
    // With no setting filled in there is nothing to derive a table from.
    EXPECT_FALSE(reveal::RevealRequestFor({}, 300, 200).geometry);
}

TEST(RevealPictures, OverlayGoesDarkWhereThePictureRepeats) {
    const TBitmap picture = Render(TBitmap(kWidth, kHeight, TPixelFormat::pf24bit), {});
    const TBitmap overlay = reveal::OverlayPicture(picture, 90);
    // A flat depth picture repeats every 90 pixels everywhere.
    long bright = 0;
    // The last 90 columns have no partner 90 pixels to their right, so they are not counted. Of
    // the remaining 390 x 240 = 93600 pixels, fewer than 1152 may be bright.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth - 90; ++x)
            bright += overlay.GetColor(x, y).r > 0;
    EXPECT_LT(bright, kWidth * kHeight / 100);
}

} // namespace
} // namespace dotforge::revealtest
