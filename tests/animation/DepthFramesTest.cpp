// Where the depth frames come from: numbered files, animated pictures and a turning model.

#include "animation/DepthFrames.h"
#include "DecodedAnimation.h"
#include "animation/FrameWriters.h"
#include "picturefiles/PictureFiles.h"
#include "scene/ModelFile.h"
#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace dotforge::animation {
namespace {

namespace fs = std::filesystem;
using namespace dotforge::testing;

struct TPatternCase {
    const char* name;
    std::vector<std::string> files; // made in the folder
    std::string pattern;            // in the folder
    int start;
    std::vector<std::string> found; // empty: refused
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of its bytes, so it must stay in the namespace of TPatternCase.
void PrintTo(const TPatternCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberedFilesCase : public ::testing::TestWithParam<TPatternCase> {};

TEST_P(NumberedFilesCase, CountFromTheStartUpToTheFirstGap) {
    const TPatternCase& c = GetParam();
    TTempFolder dir;
    // Each temporary stream closes at the end of its statement, so the file is on disk before the
    // search. Its one byte is no picture: only the names are tested here.
    for (const std::string& name : c.files)
        std::ofstream(dir.File(name)) << "x";
    const std::string pattern = dir.File(c.pattern).string();
    // A refused case ends here, since the second call below would throw out of the test.
    if (c.found.empty()) {
        EXPECT_ANY_THROW(NumberedFiles(pattern, c.start));
        return;
    }
    std::vector<fs::path> expected;
    for (const std::string& name : c.found)
        expected.push_back(dir.File(name));
    EXPECT_EQ(NumberedFiles(pattern, c.start), expected);
}

// Counting from 1 over d1, d2 and d4 stops at the missing d3, so d4 is left out although it
// exists. The case with two fields makes d00.png, the name both fields would give for 0, so its
// refusal comes from the pattern and not from a missing file.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberedFilesCase,
    ::testing::Values(
        TPatternCase{"zero padded",
                     {"d000.png", "d001.png", "d002.png"},
                     "d%03d.png",
                     0,
                     {"d000.png", "d001.png", "d002.png"}},
        TPatternCase{"from a start",
                     {"d000.png", "d001.png", "d002.png"},
                     "d%03d.png",
                     1,
                     {"d001.png", "d002.png"}},
        TPatternCase{
            "up to a gap", {"d1.png", "d2.png", "d4.png"}, "d%d.png", 1, {"d1.png", "d2.png"}},
        TPatternCase{"percent sign", {"50%_7.png"}, "50%%_%d.png", 7, {"50%_7.png"}},
        TPatternCase{"space padded", {"d  3.png"}, "d%3d.png", 3, {"d  3.png"}},
        TPatternCase{"no first file", {"d001.png"}, "d%03d.png", 0, {}},
        TPatternCase{"no number field", {"d.png"}, "d%%.png", 0, {}},
        TPatternCase{"two number fields", {"d00.png"}, "d%d%d.png", 0, {}},
        TPatternCase{"a string field", {"d0.png"}, "d%s.png", 0, {}},
        TPatternCase{"a field cut short", {"d0.png"}, "d%0", 0, {}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "zero
        // padded" becomes zero_padded.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Green holds the level everywhere, while the third channel, red, differs in even columns: level
// 10 gives {10, 10, 245} there and {10, 10, 10} in odd ones. A reader that took red or a weighted
// brightness would fail on the even columns.
TBitmap Grey(int width, int height, std::uint8_t level) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y, {level, level, std::uint8_t(x % 2 ? level : 255 - level)});
    return bitmap;
}

class AnimatedInput : public ::testing::TestWithParam<const char*> {};

TEST_P(AnimatedInput, GivesEveryFrameEvenASingleOne) {
    TTempFolder dir;
    const fs::path path = dir.File(std::string("in.") + GetParam());
    // The second round writes over the first file. Its levels 10, 50 and 90 differ, so a repeated
    // or swapped frame shows in the comparison.
    for (const int count : {1, 3}) {
        std::vector<TBitmap> frames;
        for (int k = 0; k < count; ++k)
            frames.push_back(Grey(9, 7, static_cast<std::uint8_t>(40 * k + 10)));
        {
            const std::unique_ptr<IFrameWriter> writer =
                AnimationFile(path, *AnimationFormatOf(path), {});
            for (const TBitmap& frame : frames)
                writer->Add(frame);
            writer->Finish();
        }
        const std::unique_ptr<IDepthFrames> read = AnimatedPictureFrames(path);
        ASSERT_EQ(read->Count(), count);
        // The depth is the green channel, which the grey frames hold.
        for (int k = 0; k < count; ++k) {
            // The expected picture repeats green in all three channels. The match must be exact,
            // which a GIF palette allows since each frame has just two colours.
            TBitmap green = frames[k];
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x) {
                    const std::uint8_t g = green.GetColor(x, y).g;
                    green.SetColor(x, y, {g, g, g});
                }
            // Next hands out a job and the second call runs it. The picture it returns is a
            // temporary that lives to the end of the statement, long enough for the comparison.
            EXPECT_TRUE(SamePixels(green, *read->Next()().Bitmap())) << "frame " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AnimatedInput, ::testing::Values("gif", "webp"));

TEST(AnimatedInputFile, ThatIsNotAnAnimationNamesTheFile) {
    TTempFolder dir;
    for (const char* name : {"bad.gif", "bad.webp"}) {
        std::ofstream(dir.File(name)) << "not a picture";
        try {
            AnimatedPictureFrames(dir.File(name));
            ADD_FAILURE() << name << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
}

// Looks at green alone, which is enough for a grey picture; one without pixels gives 0.
int Brightest(const TPicture& picture) {
    int brightest = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            brightest = std::max<int>(brightest, picture.Bitmap()->GetColor(x, y).g);
    return brightest;
}

TEST(Turntable, SharesOneGreyScaleOverAllFrames) {
    const auto model = std::make_shared<const scene::TModel>(
        scene::LoadModelFile(fs::path(DOTFORGE_SAMPLES) / "trefoil.obj"));
    scene::TModelView view;
    view.pitch = 50; // the knot's near point comes and goes as it turns
    const std::unique_ptr<IDepthFrames> frames =
        TurntableFrames(model, 80, 60, view, {.base = 64, .supersample = 1}, {8, 360});
    ASSERT_EQ(frames->Count(), 8);
    std::vector<int> brightest;
    for (int k = 0; k < 8; ++k)
        brightest.push_back(Brightest(frames->Next()()));
    // A scale of each frame's own would make every frame reach 255.
    EXPECT_EQ(*std::max_element(brightest.begin(), brightest.end()), 255);
    // Together the two checks want one frame to reach the top of the shared scale and at least one
    // to stay below it.
    EXPECT_LT(*std::min_element(brightest.begin(), brightest.end()), 255);
}

} // namespace
} // namespace dotforge::animation
