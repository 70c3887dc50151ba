// A render of every kind, checked against the engine itself: the command line must write the
// settings in the engine's order, seed the run as asked and save the picture losslessly.

#include "CliRunner.h"
#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include "engine/Stereogram.h"
#include "picturefiles/PictureFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::SamePixels;
using testing::TTempFolder;

constexpr std::uint32_t kSeed = 20240611;

struct TKindCase {
    const char* name;
    std::vector<std::string> args; // besides -d, -t, -o and --seed
    const char* depth;
    const char* texture; // empty for none
    std::function<void(TStereogram&)> configure;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const TKindCase& c, std::ostream* os) {
    *os << c.name;
}

std::string PrintKind(const ::testing::TestParamInfo<TKindCase>& info) {
    return info.param.name;
}

class RenderEveryKind : public ::testing::TestWithParam<TKindCase> {};

TEST_P(RenderEveryKind, IsReproducibleAndShowsWhatTheEngineRenders) {
    const TKindCase& c = GetParam();
    TTempFolder dir;
    std::vector<std::string> args{"render", "-d", SamplePath(c.depth).string(), "--seed",
                                  std::to_string(kSeed)};
    if (*c.texture) args.insert(args.end(), {"-t", SamplePath(c.texture).string()});
    args.insert(args.end(), c.args.begin(), c.args.end());

    // The same file on one thread as on several.
    for (const auto& [name, threads] :
         {std::pair{"first.png", "3"}, std::pair{"second.png", "1"}}) {
        std::vector<std::string> run = args;
        run.insert(run.end(), {"-o", dir.File(name).string(), "--threads", threads});
        const TRunResult result = RunCli(run, dir.Path());
        ASSERT_EQ(result.status, 0) << result.err;
        // No progress bar and no chatter when stderr is not a terminal; a narrow texture's note
        // is all there may be.
        EXPECT_TRUE(result.err.empty() || result.err.rfind("dotforge-cli: note: ", 0) == 0)
            << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(ReadFile(dir.File("first.png")), ReadFile(dir.File("second.png")));

    TStereogram engine;
    engine.SetDepthMap(LoadPictureFile(SamplePath(c.depth)));
    if (*c.texture) engine.SetMaskMap(LoadPictureFile(SamplePath(c.texture)));
    c.configure(engine);
    engine.SetFixedSeed(kSeed);
    engine.Generate();
    EXPECT_TRUE(SamePixels(engine.ResultPicture(), LoadPictureFile(dir.File("first.png"))));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderEveryKind,
    ::testing::Values(
        TKindCase{"FastRandomDot",
                  {"--kind", "fast-random-dot", "--blur", "light", "--dot-color", "rgb"},
                  "pyramid.png",
                  "",
                  [](TStereogram& e) {
                      e.SetStereoType(TStereoGramType::sgtFastRandomDot);
                      e.SetBlur(TBlurType::blurLight);
                      e.SetRandomDotColor(TRandomDotColorType::dctRGB);
                  }},
        // Without blur, and only then, the fast dots' rows are shared among the threads: the
        // one path where --threads 3 and --threads 1 take different ways.
        TKindCase{"FastRandomDotUnblurred",
                  {"--kind", "fast-random-dot", "--blur", "none"},
                  "torus.png",
                  "",
                  [](TStereogram& e) {
                      e.SetStereoType(TStereoGramType::sgtFastRandomDot);
                      e.SetBlur(TBlurType::blurNone);
                  }},
        TKindCase{"FastRandomDotUnblurredRgb",
                  {"--kind", "fast-random-dot", "--blur", "none", "--dot-color", "rgb"},
                  "sphere.png",
                  "",
                  [](TStereogram& e) {
                      e.SetStereoType(TStereoGramType::sgtFastRandomDot);
                      e.SetBlur(TBlurType::blurNone);
                      e.SetRandomDotColor(TRandomDotColorType::dctRGB);
                  }},
        TKindCase{"RandomDotTextured",
                  {"--kind", "random-dot-textured", "--dot-intensity", "30", "--oversampling", "4"},
                  "sphere.png",
                  "",
                  [](TStereogram& e) {
                      e.SetStereoType(TStereoGramType::sgtRandomDotTextured);
                      e.SetDotIntensity(30);
                      e.SetOversampling(4);
                  }},
        // Oversampling, DPI and width together. The reference below writes them in the same
        // order as the tool, so this shows that the values arrive, not in which order.
        TKindCase{"Textured",
                  {"--kind", "textured", "--oversampling", "3", "--dpi", "80", "--width", "700"},
                  "torus.png",
                  "stone.png",
                  [](TStereogram& e) {
                      e.SetStereoType(TStereoGramType::sgtTextured);
                      e.SetOversampling(3);
                      e.SetDPI(80);
                      e.SetWidth(700);
                  }},
        TKindCase{"ColoredDot",
                  {"--kind", "colored-dot", "--max-depth", "12.5"},
                  "sphere.png",
                  "sphere-colors.png",
                  [](TStereogram& e) {
                      e.SetStereoType(TStereoGramType::sgtColoredDot);
                      e.SetMax3Ddepth(12.5);
                  }}),
    PrintKind);

bool StartsWith(const std::string& bytes, const std::string& magic) {
    return bytes.compare(0, magic.size(), magic) == 0;
}

TEST(RenderOutput, FormatFollowsTheExtensionAndJpegTakesTheQuality) {
    TTempFolder dir;
    auto render = [&](const std::string& name, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"render",
                                      "-d",
                                      SamplePath("lettering.png").string(),
                                      "--seed",
                                      "7",
                                      "-o",
                                      dir.File(name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const TRunResult result = RunCli(args, dir.Path());
        EXPECT_EQ(result.status, 0) << result.err;
        return ReadFile(dir.File(name));
    };
    const std::string png = render("out.png");
    const std::string bmp = render("out.BMP");
    const std::string fine = render("fine.jpg", {"--quality", "95"});
    const std::string coarse = render("coarse.jpeg", {"--quality", "10"});
    const std::string usual = render("usual.jpg");

    EXPECT_TRUE(StartsWith(png, "\x89PNG"));
    EXPECT_TRUE(StartsWith(bmp, "BM"));
    EXPECT_TRUE(StartsWith(fine, "\xFF\xD8\xFF"));
    EXPECT_TRUE(StartsWith(coarse, "\xFF\xD8\xFF"));
    EXPECT_LT(coarse.size(), fine.size());
    EXPECT_EQ(usual, render("eighty.jpg", {"--quality", "80"}));
    EXPECT_TRUE(
        SamePixels(LoadPictureFile(dir.File("out.png")), LoadPictureFile(dir.File("out.BMP"))));
}

} // namespace
} // namespace dotforge::clitest
