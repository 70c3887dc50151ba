// Which runs may render rows on several threads, and where each row's draws start so that the
// picture is the one a single thread makes.

#include "engine/Kinds.h"

#include "RowPool.h"
#include "RunContext.h"
#include "pixelbuffer/ThreadCount.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace dotforge {

namespace {

// Raised in a row that waits for the draws of a row that will not be rendered.
struct TRowAbandoned {};

// How many draws each fast random-dot row takes, known once its links are, and the generator
// state each row starts from, summed from the rows before it. A row waits only for the links of
// the rows before, which were taken before it and are mostly done when its own are.
class TRowDraws {
  public:
    TRowDraws(int rows, int threads, std::uint32_t first)
        : draws_(static_cast<std::size_t>(rows)), states_(static_cast<std::size_t>(rows)),
          prefixes_(static_cast<std::size_t>(threads)), first_(first) {}

    void Publish(int row, std::uint64_t draws) {
        draws_[static_cast<std::size_t>(row)] = draws;
        std::atomic<int>& state = states_[static_cast<std::size_t>(row)];
        int pending = kPending;
        state.compare_exchange_strong(pending, kKnown, std::memory_order_release);
        state.notify_all();
    }

    // The state row starts from. A thread's rows only increase, so each thread sums on from
    // where its last row stopped.
    std::uint32_t StartOf(int thread, int row) {
        TPrefix& prefix = prefixes_[static_cast<std::size_t>(thread)];
        for (; prefix.rows < row; ++prefix.rows) {
            WaitFor(prefix.rows);
            prefix.draws += draws_[static_cast<std::size_t>(prefix.rows)];
        }
        TRandom random;
        random.SetSeed(first_);
        random.Skip(prefix.draws);
        return random.Seed();
    }

    // From the failed row itself on: it may have failed before publishing its draws, and a
    // later row taken before the failure would wait for them. Published rows stay known.
    void Abandon(int after) {
        for (std::size_t row = static_cast<std::size_t>(std::max(after, 0)); row < states_.size();
             ++row) {
            int pending = kPending;
            if (states_[row].compare_exchange_strong(pending, kAbandoned))
                states_[row].notify_all();
        }
    }

  private:
    enum : int { kPending, kKnown, kAbandoned };
    static constexpr int kChecksBeforeSleeping = 1024;

    struct TPrefix {
        int rows = 0;
        std::uint64_t draws = 0; // of rows 0 to rows - 1
    };

    void WaitFor(int row) {
        std::atomic<int>& state = states_[static_cast<std::size_t>(row)];
        for (int checks = 0;; ++checks) {
            const int value = state.load(std::memory_order_acquire);
            if (value == kKnown) return;
            if (value == kAbandoned) throw TRowAbandoned{};
            if (checks >= kChecksBeforeSleeping) state.wait(value, std::memory_order_acquire);
        }
    }

    std::vector<std::uint64_t> draws_;
    std::vector<std::atomic<int>> states_;
    std::vector<TPrefix> prefixes_;
    const std::uint32_t first_;
};

// Random-dot rows draw a dot per free column, and without blur only there; blur jitter changes
// which columns are free, and coloured dots draw by the mask as it changes, so those rows can
// only follow each other. Textured rows draw only blur jitter, once per pixel.
bool RowsAreIndependent(const TStereogramSettings& s) {
    switch (KindRule(s.StereoType).rows) {
    case TKindRows::FreeColumnDraws:
        return s.Blur == TBlurType::blurNone;
    case TKindRows::Sequential:
        return false;
    case TKindRows::BlurDraws:
        return true;
    }
    return false;
}

int RowThreads(const TStereogramSettings& s) {
    if (!RowsAreIndependent(s)) return 1;
    return std::min(UsableThreads(s.Threads), std::max(s.Height, 1));
}

std::uint64_t DrawsPerFreeColumn(const TStereogramSettings& s) {
    return s.RandomDotColor == TRandomDotColorType::dctBlackWhite ? 1 : 3;
}

// Blur draws once per output pixel: once per step of Oversampling columns.
std::uint64_t TexturedRowDraws(const TRunContext& run) {
    if (run.settings.Blur == TBlurType::blurNone || run.geometry.WidthOs <= 0) return 0;
    return static_cast<std::uint64_t>((run.geometry.WidthOs - 1) / run.settings.Oversampling) + 1;
}

} // namespace

bool RenderAllRows(TRunContext& run, const std::function<bool(int row)>& finished) {
    const int rows = run.settings.Height;
    const int threads = RowThreads(run.settings);
    if (threads <= 1) {
        for (int row = 0; row < rows; ++row) {
            RenderRow(run, run.workspace, row);
            if (!finished(row)) return false;
        }
        return true;
    }
    std::vector<TRowWorkspace> workspaces(static_cast<std::size_t>(threads - 1));
    for (TRowWorkspace& workspace : workspaces)
        SizeWorkspace(run, workspace);
    const auto workspaceOf = [&](int thread) -> TRowWorkspace& {
        return thread == 0 ? run.workspace : workspaces[static_cast<std::size_t>(thread - 1)];
    };
    const std::uint32_t firstSeed = run.workspace.random.Seed();
    TRowDraws draws(rows, threads, firstSeed);
    const std::uint64_t texturedDraws = TexturedRowDraws(run);
    const std::uint64_t drawsPerFreeColumn = DrawsPerFreeColumn(run.settings);
    const bool textured = KindRule(run.settings.StereoType).rows == TKindRows::BlurDraws;
    const auto render = [&](int thread, int row) {
        TRowWorkspace& workspace = workspaceOf(thread);
        if (textured) {
            workspace.random.SetSeed(firstSeed);
            workspace.random.Skip(texturedDraws * static_cast<std::uint64_t>(row));
            RenderTexturedRow(run, workspace, row);
            return;
        }
        LinkFastRandomDotRow(run, workspace, row);
        draws.Publish(row,
                      drawsPerFreeColumn * static_cast<std::uint64_t>(FreeColumns(run, workspace)));
        workspace.random.SetSeed(draws.StartOf(thread, row));
        ColourFastRandomDotRow(run, workspace, row);
    };
    return RenderRowsInParallel(rows, threads, render, finished,
                                [&draws](int after) { draws.Abandon(after); });
}

} // namespace dotforge
