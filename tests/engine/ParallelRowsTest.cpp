/*
 * Checks that rendering on several threads cannot change a picture. The first test covers the
 * generator's skip, which lets a row start from its own place in the sequence of draws. The next
 * renders each case on one thread and on several and compares the pixels. The rest drive the row
 * pool with small callbacks, to pin the order of the finished calls and how a run ends on a
 * failure, an early stop or an exception.
 */
#include "EngineFixtures.h"
#include "RowPool.h"
#include "engine/Random.h"
#include "engine/Stereogram.h"
#include "testsupport/SamePixels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace dotforge {
namespace {

using testing::CoordinatePicture;
using testing::PaintedPicture;
using testing::SamePixels;
using testing::SeedAfter;

TEST(RandomSkip, LandsWhereThatManyDrawsLand) {
    for (const std::uint32_t seed : {0u, 1u, 4242u, 0xffffffffu}) {
        // The counts include no draws at all and both sides of a power of two: 1023 has ten bits
        // set and 1024 a single one.
        for (const std::int64_t draws : {0, 1, 2, 3, 90, 1023, 1024, 123457}) {
            TRandom random;
            random.SetSeed(seed);
            random.Skip(static_cast<std::uint64_t>(draws));
            EXPECT_EQ(random.Seed(), SeedAfter(seed, draws)) << seed << " + " << draws;
        }
        // The generator has the full period of 2^32, so a skip of whole periods changes nothing.
        TRandom random;
        random.SetSeed(seed);
        // The 64-bit literal is needed, since shifting a 32-bit value by 32 is undefined.
        random.Skip(std::uint64_t{3} << 32);
        EXPECT_EQ(random.Seed(), seed);
    }
}

// Depths from far to near in both directions, so that rows differ and links chain.
TPicture WavyDepth(int width, int height) {
    return PaintedPicture(width, height, [](int x, int y) {
        // The grey wraps at 256: at row 21, column 50 gives 150 + 105 = 255 and column 51 gives
        // 258, stored as 2. The depth therefore jumps sharply as well as sloping.
        const auto v = static_cast<std::uint8_t>((x * 3 + y * 5) % 256);
        return TDibColor{v, v, v};
    });
}

// Every setting that decides which draws a row takes, on several threads against one.
TEST(ParallelRows, SamePictureAsOneThread) {
    struct Case {
        TStereoGramType kind;
        TBlurType blur;
        TRandomDotColorType colour;
        int oversampling;
        std::uint32_t seed;
    };
    using K = TStereoGramType;
    using B = TBlurType;
    using C = TRandomDotColorType;
    const Case cases[] = {
        {K::sgtFastRandomDot, B::blurNone, C::dctBlackWhite, 1, 1},
        {K::sgtFastRandomDot, B::blurNone, C::dctRGB, 1, 77},
        {K::sgtFastRandomDot, B::blurHeavy, C::dctRGB, 1, 5},
        {K::sgtColoredDot, B::blurNone, C::dctBlackWhite, 1, 9},
        {K::sgtColoredDot, B::blurLight, C::dctRGB, 1, 10},
        {K::sgtTextured, B::blurNone, C::dctBlackWhite, 4, 3},
        {K::sgtTextured, B::blurMedium, C::dctBlackWhite, 3, 3},
        {K::sgtRandomDotTextured, B::blurNone, C::dctRGB, 2, 123},
        {K::sgtRandomDotTextured, B::blurHeavy, C::dctBlackWhite, 8, 0xfffffff0u},
    };
    const TPicture depth = WavyDepth(301, 97);
    // The same size as the depth picture, because the coloured-dot kind needs a colour picture of
    // that size.
    const TPicture mask = CoordinatePicture(301, 97);
    for (const Case& c : cases) {
        // A new engine for each call, so that nothing carries over from one thread count to the
        // next.
        const auto render = [&](int threads) {
            TStereogram engine;
            engine.SetStereoType(c.kind);
            engine.SetBlur(c.blur);
            engine.SetRandomDotColor(c.colour);
            engine.SetOversampling(c.oversampling);
            engine.SetDepthMap(depth);
            engine.SetMaskMap(mask);
            // The sizes come after the depth picture, because setting a large one can grow the
            // output by itself.
            engine.SetWidth(301);
            engine.SetHeight(97);
            engine.SetFixedSeed(c.seed);
            engine.SetThreads(threads);
            engine.Generate();
            return engine.ResultPicture();
        };
        const TPicture single = render(1);
        // Neither count divides the 97 rows evenly: two threads leave one row over and five leave
        // two.
        for (const int threads : {2, 5})
            EXPECT_TRUE(SamePixels(single, render(threads)))
                << c.kind << ", " << c.blur << ", " << c.colour << ", oversampling "
                << c.oversampling << ", " << threads << " threads";
    }
}

// The rows a run's finished callback saw, in the order it saw them.
struct TPoolRun {
    // Filled without a lock, so the pool must not run two finished calls at once.
    std::vector<int> finished;
    std::string error;
    // Stays false when the run throws, because the assignment in RunPool is then not reached.
    bool completed = false;
};

// Rows whose render waits for the row before, as the random-dot rows wait for their draws,
// so that a failure or an early end must wake them or hang the run.
TPoolRun RunPool(int rows, int threads, int failingRow, int lastRow) {
    // Starts at -1 so that row 0, which waits for row -1, goes ahead at once.
    std::atomic<int> rendered{-1};
    // Starts at the row count, which no row exceeds, so nothing counts as abandoned yet.
    std::atomic<int> abandonedAfter{rows};
    TPoolRun run;
    const auto render = [&](int, int row) {
        while (rendered.load() < row - 1) {
            // Only rows past the recorded one give up; the others keep waiting for their
            // predecessor. The text must not reach the caller: the cases expect the failing row's
            // own message.
            if (abandonedAfter.load() < row) throw std::runtime_error("abandoned");
            std::this_thread::yield();
        }
        // Thrown before the store below, so the next row would wait for ever if the pool did not
        // report the abandonment. A failing row of -1 matches no row.
        if (row == failingRow) throw std::runtime_error("row " + std::to_string(row));
        rendered.store(row);
    };
    const auto finished = [&](int row) {
        run.finished.push_back(row);
        return row != lastRow;
    };
    const auto abandoned = [&](int after) {
        int current = abandonedAfter.load();
        // Keeps the lowest row reported: 120 followed by 150 leaves 120. A failed exchange reloads
        // current, so the condition is tested again against the newest value.
        while (after < current && !abandonedAfter.compare_exchange_weak(current, after)) {
        }
    };
    try {
        run.completed = RenderRowsInParallel(rows, threads, render, finished, abandoned);
    } catch (const std::runtime_error& e) {
        run.error = e.what();
    }
    return run;
}

// The last row is included, so 119 gives 120 entries and -1 gives none.
std::vector<int> RowsUpTo(int last) {
    std::vector<int> rows;
    for (int row = 0; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

TEST(RowPool, FinishedRunsInRowOrderUpToAFailureOrAnEnd) {
    struct Case {
        const char* name;
        int threads, failingRow, lastRow;
        std::vector<int> finished;
        std::string error;
        bool completed;
    };
    // Rows count in their order, not by when a thread reaches them. An end at row 20 therefore
    // hides the failure set for row 150, and a failure at row 120 still lets rows 0 to 119 finish.
    const Case cases[] = {
        {"every row", 4, -1, -1, RowsUpTo(199), "", true},
        {"a failing row", 4, 120, -1, RowsUpTo(119), "row 120", false},
        {"the first row fails", 3, 0, -1, {}, "row 0", false},
        {"ended by the callback", 4, -1, 57, RowsUpTo(57), "", false},
        {"ended before a later failure", 2, 150, 20, RowsUpTo(20), "", false},
        {"more threads than rows", 300, -1, -1, RowsUpTo(199), "", true},
    };
    for (const Case& c : cases) {
        const TPoolRun run = RunPool(200, c.threads, c.failingRow, c.lastRow);
        EXPECT_EQ(run.finished, c.finished) << c.name;
        EXPECT_EQ(run.error, c.error) << c.name;
        EXPECT_EQ(run.completed, c.completed) << c.name;
    }
}

TEST(RowPool, CallbackErrorEndsTheRun) {
    int calls = 0;
    const auto render = [](int, int) {};
    const auto finished = [&](int row) {
        ++calls;
        // The call is counted before the throw, so rows 0 to 10 make 11 calls and no later row may
        // add another.
        if (row == 10) throw std::runtime_error("stopped by handler");
        return true;
    };
    EXPECT_THROW(RenderRowsInParallel(500, 3, render, finished, [](int) {}), std::runtime_error);
    EXPECT_EQ(calls, 11);
}

} // namespace
} // namespace dotforge
