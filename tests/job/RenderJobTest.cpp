// The render job's own decisions: the notes on sizes a limit cut, the choices that cannot work,
// the size a made depth picture gets, and failures worded in each front end's names.

#include "job/RenderJob.h"
#include "engine/Kinds.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace dotforge::job
