// Rendering an animation on several threads must give, frame by frame, what one engine gives for
// that frame's depth picture and seed, in order, holding only a few frames at a time.

#include "animation/AnimationRun.h"
#include "FrameFixtures.h"
#include "testsupport/SamePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace dotforge::animation {
namespace {

using namespace dotforge::testing;

constexpr std::uint32_t kSeed = 4000000000u; // frame k's seed wraps past 2^32 - 1

// Used both as the run's setUp and by RenderAlone, so that the two sides of the comparison cannot
// differ in their settings.
void SmallOutput(TStereogram& engine, const TPicture& depth) {
    engine.SetWidth(160);
    engine.SetHeight(90);
    engine.SetDepthMap(depth);
}

// The reference for one frame: a new engine for each call, so nothing carries over from another
// frame. The seed has to be set before Generate.
TBitmap RenderAlone(const TPicture& depth, std::uint32_t seed) {
    TStereogram engine;
    SmallOutput(engine, depth);
    engine.SetFixedSeed(seed);
    engine.Generate();
    return *engine.ResultPicture().Bitmap();
}

// A steady run is expected to use kSeed for every frame, any other run kSeed + k for frame k.
TAnimationRun SmallRun(int threads, bool steady) {
    TAnimationRun run;
    run.setUp = SmallOutput;
    run.seed = kSeed;
    run.steady = steady;
    run.threads = threads;
    return run;
}

struct TRunCase {
    int threads;
    bool steady;
};

class AnimationRun : public ::testing::TestWithParam<TRunCase> {};

TEST_P(AnimationRun, EachFrameIsTheEngineRunOfItsDepthWithItsSeed) {
    const auto [threads, steady] = GetParam();
    TListedFrames depth(ShiftingSquares(7, 160, 90));
    TRecordingWriter writer;
    ASSERT_TRUE(RenderAnimation(depth, SmallRun(threads, steady), {&writer}, {}));
    ASSERT_TRUE(writer.finished);
    // Has to stop the test on a mismatch, since the loop below indexes writer.frames up to 6.
    ASSERT_EQ(writer.frames.size(), 7u);
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE(
            SamePixels(RenderAlone(depth.Picture(k), steady ? kSeed : kSeed + k), writer.frames[k]))
            << "frame " << k;
}

// One thread gives the plain sequence; three threads share seven frames, so frames can be ready
// out of order and must still reach the writer in order.
INSTANTIATE_TEST_SUITE_P(ThreadsAndSeeds, AnimationRun,
                         ::testing::Values(TRunCase{1, false}, TRunCase{3, false},
                                           TRunCase{3, true}));

TEST(AnimationRunMemory, StartsAFrameOnlyAFewFramesAheadOfTheWriter) {
    constexpr int kThreads = 3;
    TListedFrames depth(ShiftingSquares(40, 64, 48));
    TRecordingWriter writer;
    std::atomic<int> furthestAhead = 0;
    // Records the largest lead of the frame being asked for over the frames the writer has: asking
    // for frame 8 with 3 written is a lead of 5. With three threads the limit is 6, which a run
    // that read all 40 frames up front would far exceed.
    depth.onNext = [&](int index) {
        furthestAhead = std::max(furthestAhead.load(), index - writer.added.load());
    };
    ASSERT_TRUE(RenderAnimation(depth, SmallRun(kThreads, false), {&writer}, {}));
    EXPECT_LE(furthestAhead.load(), 2 * kThreads);
}

TEST(AnimationRunStop, EndsWithoutFinishingTheWriters) {
    TListedFrames depth(ShiftingSquares(30, 160, 90));
    TRecordingWriter writer;
    std::stop_source stop;
    const bool done = RenderAnimation(
        depth, SmallRun(2, false), {&writer},
        [&stop](int done, int) {
            // This done is the callback's count of finished frames, not the result of
            // RenderAnimation outside. The stop is requested from within the run, while frames are
            // still left.
            if (done == 2) stop.request_stop();
        },
        stop.get_token());
    EXPECT_FALSE(done);
    EXPECT_FALSE(writer.finished);
    // Only an upper bound, because frames already under way at the stop may or may not still be
    // written.
    EXPECT_LT(writer.frames.size(), 30u);
}

// spoil changes the frame source or the writer before the run starts, so that one test body serves
// every kind of failure.
struct TFailureCase {
    const char* name;
    std::function<void(TListedFrames&, TRecordingWriter&)> spoil;
    const char* message; // a part of the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TFailureCase; without it a failing case would be shown as raw bytes.
void PrintTo(const TFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimationRunFailure : public ::testing::TestWithParam<TFailureCase> {};

TEST_P(AnimationRunFailure, NamesTheFrameAndFinishesNothing) {
    TListedFrames depth(ShiftingSquares(6, 160, 90));
    TRecordingWriter writer;
    GetParam().spoil(depth, writer);
    try {
        RenderAnimation(depth, SmallRun(3, false), {&writer}, {});
        // Reached only when nothing was thrown. An exception of a type other than
        // std::runtime_error passes the catch and fails the test as well.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // Looks for a part of the text, so the error may carry more words around it.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(writer.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AnimationRunFailure,
    ::testing::Values(TFailureCase{"frame of another size",
                                   [](TListedFrames& f, TRecordingWriter&) {
                                       // Same height but 100 pixels wide instead of 160, at index
                                       // 4, so the expected message counts frames from 0 and
                                       // compares with frame 0.
                                       f.Replace(4, ShiftingSquares(1, 100, 90)[0]);
                                   },
                                   "frame 4 is 100 x 90 pixels, but frame 0 is 160 x 90"},
                      TFailureCase{"frame that cannot be made",
                                   [](TListedFrames& f, TRecordingWriter&) { f.failAt = 3; },
                                   "frame 3: cannot make it"},
                      TFailureCase{"writer that fails",
                                   [](TListedFrames&, TRecordingWriter& w) { w.failAt = 2; },
                                   "the disk is full"}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest allows only letters, digits and underscores in these names: "writer that
        // fails" becomes "writer_that_fails".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
} // namespace dotforge::animation
