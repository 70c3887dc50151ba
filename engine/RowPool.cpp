#include "RowPool.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace dotforge {

namespace {

enum TRowState : int { kPending = 0, kDone = 1, kFailed = 2 };

// What the threads of one run share: the next row to take, each row's state, and the error of
// the first failing row.
class TRowBoard {
  public:
    TRowBoard(int rows, const TRowsAbandoned& abandoned)
        : rows_(rows), states_(static_cast<std::size_t>(rows)), abandoned_(abandoned) {}

    // The next row nobody has taken, or -1 when none is left or the run is ending.
    int Take() {
        if (ending_.load(std::memory_order_relaxed)) return -1;
        const int row = next_.fetch_add(1, std::memory_order_relaxed);
        return row < rows_ ? row : -1;
    }

    void Render(const TRowRender& render, int thread, int row) {
        std::atomic<int>& state = states_[static_cast<std::size_t>(row)];
        try {
            render(thread, row);
            state.store(kDone, std::memory_order_release);
        } catch (...) {
            Fail(row, std::current_exception());
            state.store(kFailed, std::memory_order_release);
        }
        state.notify_one();
    }

    TRowState State(int row) const {
        return static_cast<TRowState>(
            states_[static_cast<std::size_t>(row)].load(std::memory_order_acquire));
    }
    void WaitFor(int row) const { states_[static_cast<std::size_t>(row)].wait(kPending); }

    std::exception_ptr FirstError() {
        const std::lock_guard lock(mutex_);
        return error_;
    }

    // No more rows are taken; renderers waiting beyond after give up.
    void End(int after) {
        ending_.store(true, std::memory_order_relaxed);
        abandoned_(after);
    }

  private:
    void Fail(int row, std::exception_ptr error) {
        {
            const std::lock_guard lock(mutex_);
            if (error_ && failedRow_ < row) return;
            failedRow_ = row;
            error_ = std::move(error);
        }
        End(row);
    }

    const int rows_;
    std::atomic<int> next_{0};
    std::atomic<bool> ending_{false};
    std::vector<std::atomic<int>> states_;
    const TRowsAbandoned& abandoned_;
    std::mutex mutex_;
    int failedRow_ = 0;
    std::exception_ptr error_;
};

// Ends the run on every way out of the caller's loop, before the helpers are joined.
class TEndOnExit {
  public:
    explicit TEndOnExit(TRowBoard& board) : board_(board) {}
    ~TEndOnExit() { board_.End(-1); }
    TEndOnExit(const TEndOnExit&) = delete;
    TEndOnExit& operator=(const TEndOnExit&) = delete;

  private:
    TRowBoard& board_;
};

// Joins its threads when it goes, as std::jthread would; the WebAssembly build's C++ library has
// no std::jthread.
class TJoinedThreads {
  public:
    TJoinedThreads() = default;
    ~TJoinedThreads() {
        for (std::thread& thread : threads_)
            thread.join();
    }
    TJoinedThreads(const TJoinedThreads&) = delete;
    TJoinedThreads& operator=(const TJoinedThreads&) = delete;

    template <typename Work>
    void Start(Work work) {
        threads_.emplace_back(std::move(work));
    }

  private:
    std::vector<std::thread> threads_;
};

} // namespace

bool RenderRowsInParallel(int rows, int threads, const TRowRender& render,
                          const TRowFinished& finished, const TRowsAbandoned& abandoned) {
    TRowBoard board(rows, abandoned);
    TJoinedThreads helpers;
    const TEndOnExit endOnExit(board);
    for (int thread = 1; thread < threads; ++thread) {
        try {
            helpers.Start([&board, &render, thread] {
                for (int row = board.Take(); row >= 0; row = board.Take())
                    board.Render(render, thread, row);
            });
        } catch (const std::system_error&) {
            break; // the threads there are render every row
        }
    }
    for (int delivered = 0; delivered < rows;) {
        switch (board.State(delivered)) {
        case kDone:
            if (!finished(delivered)) return false;
            ++delivered;
            break;
        case kFailed:
            std::rethrow_exception(board.FirstError());
        case kPending:
            if (const int row = board.Take(); row >= 0)
                board.Render(render, 0, row);
            else
                board.WaitFor(delivered);
            break;
        }
    }
    return true;
}

} // namespace dotforge
