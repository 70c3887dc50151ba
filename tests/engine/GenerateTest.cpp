/*
 * Tests how a run starts, reports and ends, through the errors it raises, its callbacks and the
 * state it leaves behind. A run checks its maps, sizes the result, computes the geometry and then
 * delivers rows: OnProcessMessages fires once per row, OnGenerate once per row and a last time at
 * 100. Handlers may write settings, ask for a stop, throw or call Generate again while the run is
 * under way. After a failed or stopped run Progress must be back at 0 and the next run must be
 * able to start.
 */
#include "EngineFixtures.h"
#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace dotforge {
namespace {

using testing::GenerateError;
using testing::GreyPicture;

// The messages show the order of the checks: depth map, then mask, then equal size of the two. A
// refused run must leave no result picture, no progress and the same geometry.
TEST(Generate, ValidationMessagesComeInOrderAndChangeNothing) {
    struct Case {
        const char* name;
        TStereoGramType kind;
        int depthW, depthH, maskW, maskH;
        const char* message;
    };
    const Case cases[] = {
        {"no depth map", TStereoGramType::sgtFastRandomDot, 0, 0, 0, 0, "DepthMap is empty"},
        {"no depth map before no mask", TStereoGramType::sgtTextured, 0, 0, 0, 0,
         "DepthMap is empty"},
        {"textured without mask", TStereoGramType::sgtTextured, 50, 50, 0, 0, "MaskMap is empty"},
        {"coloured dot without mask", TStereoGramType::sgtColoredDot, 300, 200, 0, 0,
         "MaskMap is empty"},
        {"coloured dot, mask one row taller", TStereoGramType::sgtColoredDot, 300, 200, 300, 201,
         "If Use Colored dot, MaskMap & DepthMap must have same size"},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        engine.SetStereoType(c.kind);
        if (c.depthW > 0) engine.SetDepthMap(GreyPicture(c.depthW, c.depthH, 0));
        if (c.maskW > 0) engine.SetMaskMap(GreyPicture(c.maskW, c.maskH, 0));
        // Brings the coloured-dot output from 600 x 600 to the map's 300 x 200, so that these
        // cases do not break the output size rule as well. Other kinds just get their own size
        // back.
        engine.SetWidth(engine.Width()); // sizes follow the depth map under coloured dot
        engine.SetHeight(engine.Height());
        const TStereogramGeometry before = engine.Geometry();
        EXPECT_EQ(GenerateError(engine), c.message) << c.name;
        EXPECT_FALSE(engine.ResultPicture().HasBitmap()) << c.name;
        EXPECT_EQ(engine.Progress(), 0) << c.name;
        EXPECT_EQ(engine.Geometry().CenterStart, before.CenterStart) << c.name;
    }
}

TEST(Generate, ColouredDotNeedsTheOutputSizeOfTheDepthMap) {
    TStereogram engine;
    engine.SetStereoType(TStereoGramType::sgtColoredDot); // 600 x 600 from the empty depth map
    engine.SetDepthMap(GreyPicture(300, 200, 0));         // a depth map only grows the output
    engine.SetMaskMap(GreyPicture(300, 200, 0));
    // Both maps are 300 x 200, so the checks on the maps pass and the output, still 600 x 600, is
    // what fails.
    EXPECT_EQ(GenerateError(engine),
              "If Use Colored dot, DepthMap & Result Image must have same size");
}

TEST(Generate, KindsWithoutMaskRunWithoutOne) {
    TStereogram engine;
    engine.SetDepthMap(GreyPicture(40, 30, 0));
    engine.SetWidth(100);
    engine.SetHeight(20);
    engine.Generate();
    EXPECT_EQ(engine.Progress(), 100);
    const TPicture& result = engine.ResultPicture();
    EXPECT_EQ(result.Width(), 100);
    EXPECT_EQ(result.Height(), 20);
}

TEST(Generate, ResultPictureBeforeAnyRunIsEmpty) {
    TStereogram engine;
    EXPECT_FALSE(engine.ResultPicture().HasBitmap());
    EXPECT_EQ(engine.ResultPicture().Width(), 0);
}

struct ProgressCase {
    int height;
    std::vector<std::pair<int, int>> afterRow; // row index, progress seen after it
};

class GenerateProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(GenerateProgress, FiresOncePerRowAndOnceAtTheEnd) {
    const ProgressCase& c = GetParam();
    for (const int threads : testing::kThreadCounts) {
        TStereogram engine;
        engine.SetThreads(threads);
        engine.SetDepthMap(GreyPicture(10, 10, 0));
        engine.SetWidth(100);
        engine.SetHeight(c.height);
        std::vector<int> seen;
        int messageRounds = 0;
        // Rows may be computed on other threads, but the message callback has to arrive on the
        // thread that called Generate.
        const std::thread::id caller = std::this_thread::get_id();
        engine.OnProcessMessages = [&] {
            ++messageRounds;
            EXPECT_EQ(std::this_thread::get_id(), caller);
        };
        engine.OnGenerate = [&](TStereogram& sender) { seen.push_back(sender.Progress()); };
        engine.Generate();
        // Has to be an ASSERT: the checks below index seen by row and would read past its end if
        // calls were missing.
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.height + 1)) << threads << " threads";
        EXPECT_EQ(messageRounds, c.height);
        for (const auto& [row, progress] : c.afterRow)
            EXPECT_EQ(seen[row], progress) << "row " << row << ", " << threads << " threads";
        EXPECT_EQ(seen.back(), 100);
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_LE(seen[i - 1], seen[i]);
    }
}

// Progress is cut to a whole number: of 600 rows, row 5 gives 500 / 600 = 0 and row 6 gives 1. Row
// 72 of 480 must give 14, whereas the integer form 72 * 100 / 480 would give 15, so the two are
// not interchangeable. The last row still shows 99, or 0 when it is the only one; 100 comes with
// the extra call at the end.
INSTANTIATE_TEST_SUITE_P(Heights, GenerateProgress,
                         ::testing::Values(ProgressCase{600, {{0, 0}, {5, 0}, {6, 1}, {599, 99}}},
                                           ProgressCase{480, {{72, 14}, {479, 99}}},
                                           ProgressCase{1, {{0, 0}}}));

TEST(Generate, SecondRunDuringARunReturnsAtOnce) {
    TStereogram engine;
    engine.SetDepthMap(GreyPicture(10, 10, 0));
    engine.SetHeight(50);
    int rows = 0;
    engine.OnProcessMessages = [&] {
        ++rows;
        engine.Generate(); // also in the first rows, while Progress is still 0
    };
    engine.Generate();
    // An inner run that really rendered would call the handler for its own rows and push the count
    // past 50.
    EXPECT_EQ(rows, 50);
    EXPECT_EQ(engine.Progress(), 100);
}

TEST(Generate, SettingsWrittenDuringARunTakeEffectAfterIt) {
    TStereogram engine;
    engine.SetDepthMap(GreyPicture(10, 10, 0));
    engine.SetWidth(200);
    engine.SetHeight(40);
    bool written = false;
    engine.OnProcessMessages = [&] {
        // Writes only once, after the first row, so the other 39 rows are delivered while the
        // changes wait. A run that read the live settings would meet a narrower width and no depth
        // map.
        if (written) return;
        written = true;
        engine.SetWidth(120);
        engine.SetDPI(30);
        engine.SetDepthMap(TPicture());
        EXPECT_EQ(engine.Width(), 120); // readers see what was written
    };
    engine.Generate();
    EXPECT_EQ(engine.ResultPicture().Width(), 200); // the run kept its own settings
    EXPECT_EQ(engine.Width(), 120);
    EXPECT_EQ(engine.DPI(), 30);
    // 30 DPI * 2.5 inches = 75, so the geometry was recomputed from the new settings and is not
    // the one the run used.
    EXPECT_EQ(engine.Geometry().EyeSeparationPx, 75);
    EXPECT_FALSE(engine.DepthMap().HasBitmap());
}

// Runs that end early, on one thread and on several.
class GenerateEnding : public testing::OnThreads {};
INSTANTIATE_TEST_SUITE_P(Rows, GenerateEnding, ::testing::ValuesIn(testing::kThreadCounts),
                         testing::ThreadsName);

// A run that failed half-way used to leave Progress between 1 and 99, blocking every later run.
TEST_P(GenerateEnding, FailedRunLetsTheNextOneStart) {
    TStereogram engine;
    UseThreads(engine);
    engine.SetDepthMap(GreyPicture(10, 10, 0));
    engine.SetHeight(100);
    engine.OnGenerate = [](TStereogram& sender) {
        // Progress reaches 50 half-way through the 100 rows, so the exception cuts off a run that
        // still has rows to deliver.
        if (sender.Progress() == 50) throw EStereogramError("stopped by handler");
    };
    EXPECT_EQ(GenerateError(engine), "stopped by handler");
    EXPECT_EQ(engine.Progress(), 0);
    engine.OnGenerate = nullptr;
    engine.Generate();
    EXPECT_EQ(engine.Progress(), 100);
}

TEST_P(GenerateEnding, StopEndsTheRunAfterTheRowItWasAskedIn) {
    for (const TStereoGramType kind :
         {TStereoGramType::sgtFastRandomDot, TStereoGramType::sgtTextured}) {
        TStereogram engine;
        UseThreads(engine);
        engine.SetStereoType(kind);
        engine.SetDepthMap(GreyPicture(10, 10, 0));
        // Only the textured kind needs the mask; without it that run would be refused before its
        // first row.
        engine.SetMaskMap(GreyPicture(64, 64, 9));
        engine.SetHeight(300);
        std::stop_source stop;
        int rows = 0;
        engine.OnProcessMessages = [&] {
            // With several threads, later rows may already be computed when the stop is asked for,
            // but none of them may be reported, so the count has to stay at 40.
            if (++rows == 40) stop.request_stop();
        };
        EXPECT_FALSE(engine.Generate(stop.get_token())) << kind;
        EXPECT_EQ(rows, 40) << kind;
        EXPECT_EQ(engine.Progress(), 0) << kind;
        EXPECT_FALSE(engine.Running()) << kind;
        engine.OnProcessMessages = nullptr;
        // Runs without a stop token and must reach the end, which shows that nothing of the
        // stopped run lingers.
        EXPECT_TRUE(engine.Generate()) << kind;
    }
}

TEST(Generate, GeometryErrorStopsBeforeRendering) {
    struct Case {
        const char* name;
        double max3Ddepth;
        double observDistance;
        const char* message;
    };
    // Settings a writer would refuse, taken over as they stand, as a snapshot is.
    const Case cases[] = {
        {"no pattern", 0, 14, "Division by zero"},
        {"a depth level where the viewer stands", 14, -10, "Floating point division by zero"},
    };
    for (const Case& c : cases) {
        TStereogramSettings settings;
        settings.DepthMap = GreyPicture(10, 10, 0);
        settings.Max3Ddepth = c.max3Ddepth;
        settings.ObservDistance = c.observDistance;
        // Passing the settings to the constructor goes round the writers. SetMax3Ddepth(0) would
        // throw at once, and the error would never get as far as Generate.
        TStereogram engine(settings);
        int rows = 0;
        engine.OnGenerate = [&](TStereogram&) { ++rows; };
        EXPECT_EQ(GenerateError(engine), c.message) << c.name;
        EXPECT_EQ(rows, 0) << c.name;
        EXPECT_EQ(engine.ResultPicture().Width(), 800) << c.name; // resized before the geometry
        EXPECT_EQ(engine.Progress(), 0) << c.name;
    }
}

} // namespace
} // namespace dotforge
