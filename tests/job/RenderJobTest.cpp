// The render job's own decisions: the notes on sizes a limit cut, the choices that cannot work,
// the size a made depth picture gets, failures worded in each front end's names, and the runner
// that keeps one engine from picture to picture.

#include "job/RenderJob.h"
#include "engine/Kinds.h"
#include "testsupport/SamePixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dotforge::job {
namespace {

TPicture Blank(int width, int height) {
    return TPicture(TBitmap(width, height, TPixelFormat::pf24bit));
}

struct TClampCase {
    const char* name;
    bool large;
    std::int32_t width;
    std::int32_t height;
    std::vector<std::string> notes;
};

void PrintTo(const TClampCase& c, std::ostream* os) {
    *os << c.name;
}

class ClampNotes : public ::testing::TestWithParam<TClampCase> {};

TEST_P(ClampNotes, TellEveryCutOfASizeAskedFor) {
    const TClampCase& c = GetParam();
    TRenderRequest request;
    request.settings.Large = c.large;
    request.settings.Width = c.width;
    request.settings.Height = c.height;
    const TPreparedJob job = Prepare(request);
    std::vector<std::string> notes;
    for (const TClampNote& note : job.clamps)
        notes.push_back(ClampText(note, CommandLineSpelling()));
    EXPECT_EQ(notes, c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClampNotes,
    ::testing::Values(
        TClampCase{"WithinTheLimits", false, 1024, 800, {}},
        TClampCase{"Classic",
                   false,
                   2000,
                   900,
                   {"width 2000 is above the classic limit of 1024; rendered 1024 wide (add "
                    "--large for bigger pictures)",
                    "height 900 is above the classic limit of 800; rendered 800 high (add --large "
                    "for bigger pictures)"}},
        TClampCase{"LargeSide",
                   true,
                   65536,
                   10,
                   {"width 65536 is above the large limit of 65535; rendered 65535 wide"}},
        // The height is written first, so the width gets what the area leaves.
        TClampCase{"LargeArea",
                   true,
                   65535,
                   65535,
                   {"width 65535 would make the picture more than the large limit of 268435456 "
                    "pixels in all; rendered 4096 wide"}},
        TClampCase{"BelowOneIsNoCut", true, 0, 10, {}}),
    [](const ::testing::TestParamInfo<TClampCase>& info) { return info.param.name; });

TEST(UsageProblems, EachNamedInBothSpellings) {
    TPrintChoices fit;
    fit.fit = true;
    TSettingValues colouredDot;
    colouredDot.StereoType = TStereoGramType::sgtColoredDot;
    const std::optional<TUsage> usage = UsageProblem(colouredDot, fit, false);
    ASSERT_TRUE(usage);
    EXPECT_EQ(UsageText(*usage, CommandLineSpelling()),
              "--fit does not apply to colored-dot, whose output takes the depth picture's size");
    EXPECT_EQ(UsageText(*usage, KeywordSpelling()),
              "fit does not apply to colored-dot, whose output takes the depth picture's size");
    EXPECT_FALSE(UsageProblem({}, {}, false));
    const std::optional<TUsage> texture = UsageProblem({}, {}, true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(UsageText(*texture, KeywordSpelling()),
              "fast-random-dot makes its own dots; texture is not used");
}

// A model or text for coloured dots is made at the colour picture's size, which the output then
// takes; without a colour picture the job says that one is needed.
TEST(MadeDepth, TakesTheColourPicturesSizeForColouredDots) {
    TRenderRequest request;
    request.settings.StereoType = TStereoGramType::sgtColoredDot;
    request.settings.Width = 300;
    std::vector<std::pair<int, int>> asked;
    request.depth.make = [&asked](int width, int height, TMadeDepth& made) {
        asked.emplace_back(width, height);
        made.made = true;
        return Blank(width, height);
    };
    request.texture = Blank(320, 240);
    const TPreparedJob job = Prepare(request);
    ASSERT_EQ(asked, (std::vector<std::pair<int, int>>{{320, 240}}));
    EXPECT_EQ(job.resolution.settings.Width, 320);
    EXPECT_EQ(RunFailure(job.resolution), nullptr);

    request.texture = {};
    try {
        Prepare(request);
        ADD_FAILURE() << "made a depth picture without a colour picture";
    } catch (const EJobFailure& failure) {
        EXPECT_EQ(failure.Failure().check, TRunCheck::NoKindPicture);
        EXPECT_STREQ(failure.what(), "MaskMap is empty: colored-dot takes its colours from a "
                                     "picture of the depth picture's size; give one with -t");
    }
    EXPECT_EQ(asked.size(), 1u);
}

TEST(Failures, AreWordedInTheRequestsSpelling) {
    TRenderRequest request;
    request.settings.Separation = 0;
    request.spelling = &KeywordSpelling();
    try {
        Prepare(request);
        ADD_FAILURE() << "separation 0 was taken";
    } catch (const EJobFailure& failure) {
        EXPECT_STREQ(failure.what(), "Division by zero: separation=0 leaves no pattern width; "
                                     "give a separation from 1 to 179");
    }
    request.spelling = nullptr; // the classic window: the engine's own message
    EXPECT_THROW(
        {
            try {
                Prepare(request);
            } catch (const EJobFailure& failure) {
                EXPECT_STREQ(failure.what(), "Division by zero");
                throw;
            }
        },
        EJobFailure);
}

// A picture whose every pixel differs from its neighbours', so that a stale row or column shows.
TPicture Pattern(int width, int height, int salt) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto level = static_cast<std::uint8_t>((x * 7 + y * 13 + salt) % 256);
            bitmap.SetColor(x, y, {level, static_cast<std::uint8_t>(255 - level), level});
        }
    return TPicture(std::move(bitmap));
}

struct TRunnerCase {
    const char* name;
    std::function<void(TRenderRequest&)> set;
};

TRenderRequest RunnerRequest(const TRunnerCase& c) {
    TRenderRequest request;
    request.depth.picture = Pattern(160, 96, 1);
    request.texture = Pattern(160, 96, 2);
    request.settings.Width = 160;
    request.settings.Height = 96;
    request.seed = 5;
    c.set(request);
    return request;
}

// One engine for picture after picture must give each the pixels a fresh engine gives: nothing of
// an earlier run (its size, its kind, its inverted depth copy, a run stopped half way) may reach
// a later one.
TEST(Runner, GivesEachPictureAsAFreshEngine) {
    using enum TStereoGramType;
    // Neighbours differ in one input of the separation table at a time, so that a table kept
    // when one of them changed shows.
    const std::vector<TRunnerCase> cases = {
        {"textured, cross-eyed",
         [](TRenderRequest& r) {
             r.settings.StereoType = sgtTextured;
             r.settings.CrossEyed = true;
         }},
        {"fast random dots", [](TRenderRequest& r) { r.settings.StereoType = sgtFastRandomDot; }},
        {"further away, one thread",
         [](TRenderRequest& r) {
             r.settings.ObservDistance = 20.0;
             r.threads = 1;
         }},
        {"coloured dots", [](TRenderRequest& r) { r.settings.StereoType = sgtColoredDot; }},
        {"the near plane nearer", [](TRenderRequest& r) { r.settings.Min3Ddepth = 5.0; }},
        {"guides, another seed",
         [](TRenderRequest& r) {
             r.print.guides = TGuidesPlace::Bottom;
             r.seed = 9;
         }},
        {"smaller, the far plane nearer",
         [](TRenderRequest& r) {
             r.settings.Width = 120;
             r.settings.Height = 80;
             r.settings.Max3Ddepth = 3.0;
         }},
        {"the first settings again", [](TRenderRequest&) {}},
        {"random-dot textured, oversampled",
         [](TRenderRequest& r) {
             r.settings.StereoType = sgtRandomDotTextured;
             r.settings.Oversampling = 2;
         }},
        {"another DPI, blurred",
         [](TRenderRequest& r) {
             r.settings.DPI = 96;
             r.settings.Blur = TBlurType::blurMedium;
         }},
    };
    TRunner runner;
    for (const TRunnerCase& c : cases) {
        const TRenderRequest request = RunnerRequest(c);
        const TPreparedJob job = Prepare(request);
        // A run stopped at once leaves the runner's buffers half made.
        TStopSource stopped;
        stopped.request_stop();
        EXPECT_FALSE(runner.Run(job, request, stopped.get_token())) << c.name;
        // Progress is told for this run only; the runs after it must call nothing of it.
        int percent = -1;
        const std::optional<TPicture> kept =
            runner.Run(job, request, {}, [&percent](int done) { percent = done; });
        EXPECT_EQ(percent, 100) << c.name;
        const std::optional<TPicture> fresh = job::Run(job, request);
        ASSERT_TRUE(kept && fresh) << c.name;
        EXPECT_TRUE(testing::SamePixels(*fresh, *kept)) << c.name;
        if (request.print.guides) continue;
        // The rows handed over are the picture's, from the engine kept as well.
        TBitmap rows(fresh->Width(), fresh->Height(), TPixelFormat::pf24bit);
        EXPECT_TRUE(runner.RunRows(job, request, [&rows](const TFastDIBVesk& made) {
            made.Draw(rows, 0, 0);
        })) << c.name;
        EXPECT_TRUE(testing::SamePixels(*fresh->Bitmap(), rows)) << c.name;
    }
}

} // namespace
} // namespace dotforge::job
