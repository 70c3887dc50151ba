// dotforge-cli for prints: the large size limit and its notes, paper sizes, fitted pictures,
// guide marks and cross-eyed viewing.

#include "CliRunner.h"
#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include "picturefiles/PictureFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::SamePixels;
using testing::TTempFolder;

// Runs geometry and render commands in temporary folders and checks them in two ways. Geometry
// tests read single values out of the JSON on stdout with Field, which returns the raw text up to
// the next comma or line end: strings keep their quotes, numbers compare as text, and an absent
// key gives "<missing>" so that the comparison fails readably. Render tests load the written
// picture or compare files, with Render building the arguments and Cli running them. Render's
// fixed seed lets two separate runs be compared pixel for pixel or byte for byte. No state passes
// from one test to another.
std::string Field(const std::string& json, const std::string& key) {
    const std::string label = "\"" + key + "\": ";
    const std::size_t start = json.find(label);
    if (start == std::string::npos) return "<missing>";
    const std::size_t from = start + label.size();
    return json.substr(from, json.find_first_of(",\n", from) - from);
}

// The folder belongs to the caller, so files written into it are still there to load after the run
// returns.
TRunResult Cli(const std::vector<std::string>& args, const TTempFolder& dir) {
    return RunCli(args, dir.Path());
}

// Only builds the argument list; Cli runs it. The seed is the same in every call, so two renders
// differ only through their depth picture and the extra settings, which go last.
std::vector<std::string> Render(const std::string& depth, const std::string& output,
                                std::vector<std::string> extra) {
    std::vector<std::string> args{"render", "-d", depth, "-o", output, "--seed", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The whole of stderr is compared, line end included, so one extra or missing word fails the case.
TEST(ClassicLimit, ClampedSizesRenderWithANote) {
    TTempFolder dir;
    const std::string out = dir.File("out.png").string();
    struct Case {
        std::vector<std::string> settings;
        std::string err;
    };
    // The first case shows that -q does not silence the note. The last asks for exactly 1024 x 800
    // and expects no note: the limits themselves are allowed.
    const Case cases[] = {
        {{"--width", "3000", "-q"},
         "dotforge-cli: note: width 3000 is above the classic limit of 1024; rendered 1024 wide "
         "(add --large for bigger pictures)\n"},
        {{"--height", "900"},
         "dotforge-cli: note: height 900 is above the classic limit of 800; rendered 800 high "
         "(add --large for bigger pictures)\n"},
        {{"--width", "3000", "--large"}, ""},
        {{"--width", "1024", "--height", "800"}, ""},
    };
    for (const Case& c : cases) {
        const TRunResult result = Cli(Render(SamplePath("pyramid.png"), out, c.settings), dir);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, c.err);
    }
    // Each case writes over the same file, so this is the picture of the last one.
    EXPECT_EQ(LoadPictureFile(out).Width(), 1024);
}

// A4 is 210 x 297 mm. At 300 DPI that is 210 / 25.4 * 300 = 2480.3 and 297 / 25.4 * 300 = 3507.9,
// rounded to 2480 x 3508.
TEST(Paper, GeometryReportsTheSheetAndTheLargeLimit) {
    TTempFolder dir;
    const TRunResult result = Cli({"geometry", "--paper", "a4", "--dpi", "300"}, dir);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Field(result.out, "Width"), "2480");
    EXPECT_EQ(Field(result.out, "Height"), "3508");
    // The sheet brings the large limit with it: no --large was given, yet both sides are beyond
    // the classic 1024 x 800.
    EXPECT_EQ(Field(result.out, "SizeLimit"), "\"large\"");
    EXPECT_EQ(Field(result.out, "Paper"), "\"a4\"");
    EXPECT_EQ(Field(result.out, "Guides"), "\"none\"");
    EXPECT_EQ(Field(result.out, "CrossEyed"), "false");

    // Without a sheet the value is a bare null, not a quoted string.
    const TRunResult plain = Cli({"geometry"}, dir);
    EXPECT_EQ(Field(plain.out, "SizeLimit"), "\"classic\"");
    EXPECT_EQ(Field(plain.out, "Paper"), "null");
}

// With a sheet, the DPI asked for is the print's: the initial 800 x 600 does not cut it to 400.
TEST(Paper, TheDpiAskedForIsThePrints) {
    TTempFolder dir;
    struct Case {
        const char* dpi;
        const char* width;
        const char* height;
    };
    // Each size is worked out from the millimetres and rounded once. 210 / 25.4 * 600 = 4960.6
    // gives 4961, where doubling the 2480 of 300 DPI would give 4960.
    for (const Case& c : {Case{"300", "2480", "3508"}, Case{"600", "4961", "7016"},
                          Case{"1200", "9921", "14031"}}) {
        const TRunResult result = Cli({"geometry", "--paper", "a4", "--dpi", c.dpi}, dir);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(Field(result.out, "DPI"), c.dpi);
        EXPECT_EQ(Field(result.out, "Width"), c.width);
        EXPECT_EQ(Field(result.out, "Height"), c.height);
    }
}

// In the default 800 x 600 output the unfitted picture is centred: (800 - 640) / 2 = 80 and (600 -
// 480) / 2 = 60. Fitted, it grows by 1.25 to exactly 800 x 600 and both offsets become 0.
TEST(Fit, DepthPictureFillsTheOutputKeepingItsShape) {
    TTempFolder dir;
    const std::string depth = SamplePath("pyramid.png").string(); // 640 x 480
    for (const auto& [fit, offsetX, offsetY] :
         {std::tuple{false, "80", "60"}, std::tuple{true, "0", "0"}}) {
        std::vector<std::string> args{"geometry", "-d", depth};
        if (fit) args.push_back("--fit");
        const TRunResult result = Cli(args, dir);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(Field(result.out, "DepthOffsetX"), offsetX);
        EXPECT_EQ(Field(result.out, "DepthOffsetY"), offsetY);
        EXPECT_EQ(Field(result.out, "Fit"), fit ? "true" : "false");
    }
    // 4:3 in a wide sheet: full height, centred across.
    const TRunResult poster =
        Cli({"geometry", "-d", depth, "--fit", "--paper", "a4:landscape", "--dpi", "100"}, dir);
    // Landscape A4 at 100 DPI is 1169 x 827. At full height the 4:3 picture is 827 * 4 / 3 =
    // 1102.7, so 1103 wide.
    EXPECT_EQ(Field(poster.out, "Width"), "1169");
    EXPECT_EQ(Field(poster.out, "DepthOffsetY"), "0");
    EXPECT_EQ(Field(poster.out, "DepthOffsetX"), "33"); // (1169 - 1103) / 2
}

// Unscaled, the pattern takes the texture's own 40 x 20. Scaled, it takes the 90 pixels of the
// default geometry, and the height follows in proportion: 20 * 90 / 40 = 45.
TEST(ScaleTexture, TextureTakesThePatternWidth) {
    TTempFolder dir;
    const std::string texture = dir.File("narrow.png").string();
    TBitmap narrow(40, 20, TPixelFormat::pf24bit);
    SavePngFile(narrow, texture);
    for (const auto& [scale, pattern] : {std::pair{false, "40"}, std::pair{true, "90"}}) {
        std::vector<std::string> args{"geometry", "--kind", "textured", "-t", texture};
        if (scale) args.push_back("--scale-texture");
        const TRunResult result = Cli(args, dir);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(Field(result.out, "PatternWidth"), pattern);
        EXPECT_EQ(Field(result.out, "PatternHeight"), scale ? "45" : "20");
    }
}

// The plain render has the same seed and DPI as the guided ones, so the band must be the only
// difference between them.
TEST(Guides, BandOfTwoDotsAboveOrBelowAnUnchangedStereogram) {
    TTempFolder dir;
    const std::string plain = dir.File("plain.png").string();
    ASSERT_EQ(Cli(Render(SamplePath("pyramid.png"), plain, {"--dpi", "96"}), dir).status, 0);
    // Held by value: the loaded picture is a temporary that ends with this statement, and a
    // reference into it could dangle.
    const TBitmap stereogram = *LoadPictureFile(plain).Bitmap();
    const int band = 24; // 96 / 4
    // The bare option must act like --guides=top, since only --guides=bottom puts the band below.
    for (const std::string place : {"--guides", "--guides=bottom", "--guides=top"}) {
        const std::string guided = dir.File("guided.png").string();
        const TRunResult result =
            Cli(Render(SamplePath("pyramid.png"), guided, {"--dpi", "96", place}), dir);
        ASSERT_EQ(result.status, 0) << result.err;
        const TBitmap picture = *LoadPictureFile(guided).Bitmap();
        // Fatal on purpose: the loops below read rows up to this height.
        ASSERT_EQ(picture.Height(), stereogram.Height() + band) << place;
        const bool below = place == "--guides=bottom";
        const int stereogramTop = below ? 0 : band;
        const int bandTop = below ? stereogram.Height() : 0;
        // The stereogram's rows are copied out of the guided picture, because the comparison needs
        // two pictures of the same size.
        TBitmap rows(stereogram.Width(), stereogram.Height(), TPixelFormat::pf24bit);
        for (int y = 0; y < rows.Height(); ++y)
            for (int x = 0; x < rows.Width(); ++x)
                rows.SetColor(x, y, picture.GetColor(x, stereogramTop + y));
        EXPECT_TRUE(SamePixels(stereogram, rows)) << place;
        // Dots of diameter 8 centred in the band; the far plane repeats every 120 pixels at 96
        // DPI. Their centres sit symmetric about the middle of the 800-pixel row.
        const int middle = bandTop + band / 2;
        // Two measurements of the dots: the black columns on the band's middle row give their
        // position and spacing, and the count of black pixels over the whole band gives their
        // area.
        int black = 0;
        std::vector<int> columns;
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.GetColor(x, middle) == TDibColor{}) columns.push_back(x);
        for (int y = bandTop; y < bandTop + band; ++y)
            for (int x = 0; x < picture.Width(); ++x)
                black += picture.GetColor(x, y) == TDibColor{};
        // front() and back() are undefined on an empty vector, so the test has to stop here if no
        // dot was found.
        ASSERT_FALSE(columns.empty()) << place;
        const int left = columns.front();
        const int right = columns.back();
        // Columns run from 0 to 799, which puts the middle at 399.5.
        EXPECT_NEAR((left + right) / 2.0, 399.5, 1) << place;
        // From the left edge of one dot to the right edge of the other is one repeat plus two
        // radii, 120 + 8 = 128.
        EXPECT_NEAR(right - left, 120 + 8, 2) << place;
        // Two discs of radius 4 cover 2 * pi * 16, about 100.5 pixels; the tolerance of 12 allows
        // for jagged or softened edges.
        EXPECT_NEAR(black, 2 * M_PI * 4 * 4, 12) << place;
    }
}

// The option must equal turning the depth over by hand: the near end becomes the far end when each
// channel v becomes 255 - v.
TEST(CrossEyed, RendersTheInvertedDepthPicture) {
    TTempFolder dir;
    const TBitmap depth = *LoadPictureFile(SamplePath("torus.png")).Bitmap();
    TBitmap inverted(depth.Width(), depth.Height(), TPixelFormat::pf24bit);
    for (int y = 0; y < depth.Height(); ++y)
        for (int x = 0; x < depth.Width(); ++x) {
            const TDibColor c = depth.GetColor(x, y);
            // The subtraction is done in int, and braces refuse a narrowing conversion, hence the
            // casts. The members are given in the order blue, green, red.
            inverted.SetColor(x, y,
                              TDibColor{static_cast<std::uint8_t>(255 - c.b),
                                        static_cast<std::uint8_t>(255 - c.g),
                                        static_cast<std::uint8_t>(255 - c.r)});
        }
    const std::string invertedFile = dir.File("inverted.png").string();
    SavePngFile(inverted, invertedFile);
    const std::string a = dir.File("a.png").string();
    const std::string b = dir.File("b.png").string();
    ASSERT_EQ(Cli(Render(SamplePath("torus.png"), a, {"--cross-eyed"}), dir).status, 0);
    ASSERT_EQ(Cli(Render(invertedFile, b, {}), dir).status, 0);
    // Equal bytes ask more than equal pixels: whatever else the file stores has to match too.
    EXPECT_EQ(ReadFile(a), ReadFile(b));
}

// Exit status 2 marks a usage error, and nothing may have been written by then.
TEST(PrintOptions, CombinationsThatCannotWorkAreUsageErrors) {
    struct Case {
        std::vector<std::string> extra;
        std::string message;
    };
    const Case cases[] = {
        {{"--paper", "a4", "--width", "100"}, "give either --paper or --width/--height"},
        {{"--paper", "b5"}, "'b5' is not one of a5|a4|a3|a2|a1|a0|letter|legal|tabloid"},
        {{"--fit", "--kind", "colored-dot", "-t", SamplePath("sphere-colors.png").string()},
         "--fit does not apply to colored-dot"},
        {{"--scale-texture"}, "--scale-texture applies to the textured kind only"},
        {{"--guides=left"}, "'left' is not top or bottom"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so a file found at the end can only come from this run.
        TTempFolder dir;
        const std::string out = dir.File("out.png").string();
        const TRunResult result = Cli(Render(SamplePath("sphere.png"), out, c.extra), dir);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
    }
}

} // namespace
} // namespace dotforge::clitest
