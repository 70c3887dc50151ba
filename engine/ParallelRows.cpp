// Which runs may render rows on several threads, and where each row's draws start so that the
// picture is the one a single thread makes.

#include "RowPool.h"
#include "RunContext.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace dotforge {

namespace {

// Raised in a row that waits for the draws of a row that will not be rendered.
struct TRowAbandoned {};

// The generator state each fast random-dot row starts from. A row's draws are known only once
// its links are, so each row passes the state on as soon as it has linked: the colouring of
// every row overlaps the linking of the next.
class TRowSeeds {
  public:
    TRowSeeds(int rows, std::uint32_t first) : seeds_(static_cast<std::size_t>(rows) + 1) {
        seeds_[0] = first;
    }

    // Waits until the row before has passed the state on.
    std::uint32_t StartOf(int row) {
        for (int checks = 0;; ++checks) {
            const std::uint64_t state = state_.load(std::memory_order_acquire);
            if (KnownSeeds(state) > static_cast<std::uint64_t>(row))
                return seeds_[static_cast<std::size_t>(row)];
            if (abandonedAfter_.load(std::memory_order_acquire) < row) throw TRowAbandoned{};
            // The row before is being linked on another thread: usually a matter of
            // microseconds, unless that thread has lost its core.
            if (checks >= kChecksBeforeSleeping) state_.wait(state, std::memory_order_acquire);
        }
    }

    // After StartOf(row): the row takes draws draws.
    void Pass(int row, std::uint64_t draws) {
        TRandom random;
        random.SetSeed(seeds_[static_cast<std::size_t>(row)]);
        random.Skip(draws);
        seeds_[static_cast<std::size_t>(row) + 1] = random.Seed();
        state_.fetch_add(1, std::memory_order_release);
        state_.notify_all();
    }

    void Abandon(int after) {
        int current = abandonedAfter_.load(std::memory_order_relaxed);
        while (after < current && !abandonedAfter_.compare_exchange_weak(current, after)) {
        }
        // A new value, so that no waiter sleeps through the news.
        state_.fetch_add(kAbandonment, std::memory_order_release);
        state_.notify_all();
    }

  private:
    static constexpr int kChecksBeforeSleeping = 256;
    static constexpr std::uint64_t kAbandonment = std::uint64_t{1} << 32;
    static std::uint64_t KnownSeeds(std::uint64_t state) { return state & 0xffffffffu; }

    std::vector<std::uint32_t> seeds_;
    // Bits 0 to 31: how many of seeds_ are set; above: how often rows were abandoned.
    std::atomic<std::uint64_t> state_{1};
    std::atomic<int> abandonedAfter_{std::numeric_limits<int>::max()};
};

// Random-dot rows draw a dot per free column, and without blur only there; blur jitter changes
// which columns are free, and coloured dots draw by the mask as it changes, so those rows can
// only follow each other. Textured rows draw only blur jitter, once per pixel.
bool RowsAreIndependent(const TStereogramSettings& s) {
    switch (s.StereoType) {
    case TStereoGramType::sgtFastRandomDot:
        return s.Blur == TBlurType::blurNone;
    case TStereoGramType::sgtColoredDot:
        return false;
    case TStereoGramType::sgtRandomDotTextured:
    case TStereoGramType::sgtTextured:
        return true;
    }
    return false;
}

int RowThreads(const TStereogramSettings& s) {
    if (!RowsAreIndependent(s)) return 1;
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    return std::clamp(s.Threads > 0 ? s.Threads : cores, 1, std::max(s.Height, 1));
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
    TRowSeeds seeds(rows, firstSeed);
    const std::uint64_t texturedDraws = TexturedRowDraws(run);
    const std::uint64_t drawsPerFreeColumn = DrawsPerFreeColumn(run.settings);
    const bool textured = IsTextured(run.settings.StereoType);
    const auto render = [&](int thread, int row) {
        TRowWorkspace& workspace = workspaceOf(thread);
        if (textured) {
            workspace.random.SetSeed(firstSeed);
            workspace.random.Skip(texturedDraws * static_cast<std::uint64_t>(row));
            RenderTexturedRow(run, workspace, row);
            return;
        }
        LinkFastRandomDotRow(run, workspace, row);
        const std::uint32_t seed = seeds.StartOf(row);
        seeds.Pass(row,
                   drawsPerFreeColumn * static_cast<std::uint64_t>(FreeColumns(run, workspace)));
        workspace.random.SetSeed(seed);
        ColourFastRandomDotRow(run, workspace, row);
    };
    return RenderRowsInParallel(rows, threads, render, finished,
                                [&seeds](int after) { seeds.Abandon(after); });
}

} // namespace dotforge
