// dotforge-cli reveal: a stereogram file back to its depth picture, the quick looks beside it,
// and the failures that leave every file as it was.

#include "CliRunner.h"
#include "picturefiles/PictureFiles.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::TTempFolder;
namespace fs = std::filesystem;

// The pyramid sample as a stereogram, with a fixed seed.
fs::path RenderPyramid(const TTempFolder& dir, const std::vector<std::string>& settings = {}) {
    // The file name is fixed: a second call with the same folder replaces the first stereogram.
    std::vector<std::string> args{"render", "-q",
                                  "--seed", "4",
                                  "-d",     SamplePath("pyramid.png").string(),
                                  "-o",     dir.File("stereogram.png").string()};
    args.insert(args.end(), settings.begin(), settings.end());
    const TRunResult result = RunCli(args, dir.Path());
    // Not ASSERT_EQ, which needs a function returning void. After a failed render the caller goes
    // on with a path that may not exist.
    EXPECT_EQ(result.status, 0) << result.err;
    return dir.File("stereogram.png");
}

// Reveal is told the same 80 DPI the stereogram was rendered with; given settings, it can name the
// engine's levels instead of relative depth.
TEST(Reveal, WritesTheDepthAndTheQuickLooks) {
    TTempFolder dir;
    const fs::path stereogram = RenderPyramid(dir, {"--dpi", "80"});
    const TRunResult result =
        RunCli({"reveal", stereogram.string(), "-o", dir.File("depth.png").string(), "--dpi", "80",
                "--overlay", dir.File("look.jpg").string(), "--confidence",
                dir.File("quality.bmp").string()},
               dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The dot after 100 keeps a width such as 1000 from matching.
    EXPECT_NE(result.out.find("pattern width: 100."), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("filled from their neighbours"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("the engine's levels"), std::string::npos) << result.out;
    // The depth picture and both quick looks keep the size of the stereogram, the default 800 x
    // 600, whatever their file format.
    for (const char* name : {"depth.png", "look.jpg", "quality.bmp"}) {
        const TPicture picture = LoadPictureFile(dir.File(name));
        EXPECT_EQ(picture.Width(), 800) << name;
        EXPECT_EQ(picture.Height(), 600) << name;
    }
    // The pyramid's top stands near the middle: lighter than the far ground at the left.
    const TPicture depth = LoadPictureFile(dir.File("depth.png"));
    // Lighter is nearer. The sum is an int, so adding 100 to an 8-bit channel cannot wrap round.
    EXPECT_GT(depth.Bitmap()->GetColor(400, 300).r, depth.Bitmap()->GetColor(60, 300).r + 100);
}

// Without a DPI the shifts cannot be tied to the engine's levels, so the report must call the
// depth relative.
TEST(Reveal, WithoutSettingsGivesRelativeDepth) {
    TTempFolder dir;
    const fs::path stereogram = RenderPyramid(dir);
    const TRunResult result =
        RunCli({"reveal", stereogram.string(), "-o", dir.File("depth.png").string()}, dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("relative"), std::string::npos) << result.out;
    // The second run writes over the depth picture of the first, so an existing output is no
    // obstacle, and -q leaves stdout empty.
    const TRunResult quiet = RunCli(
        {"reveal", "-q", stereogram.string(), "-o", dir.File("depth.png").string()}, dir.Path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
}

// The placeholders stand for whole arguments; other arguments are passed on as written. Status 1
// is a run that failed, status 2 a command line that was refused.
struct TRevealFailure {
    const char* name;
    std::vector<std::string> args; // {in} is the picture, {out} the output
    int status;
    std::string message;
};

void PrintTo(const TRevealFailure& c, std::ostream* os) {
    *os << c.name;
}

class RevealFailures : public ::testing::TestWithParam<TRevealFailure> {};

// The folder starts with two files, the noise and an output holding the word "kept". After the
// failed run both the output's content and the number of files must be unchanged.
TEST_P(RevealFailures, LeaveTheOutputAsItWas) {
    const TRevealFailure& c = GetParam();
    TTempFolder dir;
    // Noise: it repeats nowhere.
    TBitmap noise(300, 200, TPixelFormat::pf24bit);
    // The standard fixes the sequence of mt19937 for a given seed, so the noise is the same on
    // every platform.
    std::mt19937 random(2);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            // The cast keeps the low 8 bits, and using them for all three channels makes the pixel
            // grey.
            const auto v = static_cast<std::uint8_t>(random());
            noise.SetColor(x, y, {v, v, v});
        }
    SavePngFile(noise, dir.File("noise.png"));
    // Not a picture at all, so even a partial write by the failing command would show.
    WriteFile(dir.File("out.png"), "kept");
    std::vector<std::string> args{"reveal"};
    for (const std::string& arg : c.args)
        args.push_back(arg == "{in}"    ? dir.File("noise.png").string()
                       : arg == "{out}" ? dir.File("out.png").string()
                                        : arg);
    const TRunResult result = RunCli(args, dir.Path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(dir.File("out.png")), "kept");
    // Catches a temporary file left behind, and also an output under a name of the case's own,
    // such as depth.gif.
    EXPECT_EQ(Listing(dir.Path()).size(), 2u) << "only noise.png and out.png";
}

// The same noise fails in two ways: without settings no repeat is found at all, and with --dpi 72
// the message speaks of those settings instead.
INSTANTIATE_TEST_SUITE_P(
    Reveal, RevealFailures,
    ::testing::Values(
        TRevealFailure{"NotAStereogram", {"{in}", "-o", "{out}"}, 1, "not look like"},
        TRevealFailure{"NotAStereogramOfTheseSettings",
                       {"{in}", "-o", "{out}", "--dpi", "72"},
                       1,
                       "made with these settings"},
        TRevealFailure{"MissingPicture", {"nothere.png", "-o", "{out}"}, 1, "cannot read picture"},
        TRevealFailure{"UnknownOutputFormat", {"{in}", "-o", "depth.gif"}, 2, "must end in"},
        TRevealFailure{"UnknownOverlayFormat",
                       {"{in}", "-o", "{out}", "--overlay", "look.tiff"},
                       2,
                       "must end in"},
        TRevealFailure{"NoOutput", {"{in}"}, 2, "--output is required"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dotforge::clitest
