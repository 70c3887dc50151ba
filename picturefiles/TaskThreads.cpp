/*
 * The caller and its helper threads draw task numbers from one shared counter until it reaches
 * count or a task fails. The first exception is kept under a lock. It is rethrown only after every
 * helper is joined, because they use RunTasks' locals by reference.
 */
#include "TaskThreads.h"

#include "pixelbuffer/ThreadCount.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace dotforge {

// The minimum is taken while unsigned, so a huge count cannot turn negative as an int.
unsigned ThreadsOrAllCores(unsigned threads) {
    return static_cast<unsigned>(
        UsableThreads(static_cast<int>(std::min(threads, static_cast<unsigned>(kMaxThreads)))));
}

void RunTasks(unsigned threads, std::size_t count, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr firstError;
    std::mutex errorLock;
    const auto work = [&] {
        for (std::size_t i = next++; i < count && !failed; i = next++) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!firstError) firstError = std::current_exception();
                failed = true;
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(ThreadsOrAllCores(threads), count);
    std::vector<std::thread> pool;
    // A thread that cannot be started leaves its share to the others.
    try {
        // Starts at 1 because the caller works too: 4 helpers start three threads, and a count of
        // 0 or 1 starts none.
        for (std::size_t i = 1; i < helpers; ++i)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& thread : pool)
        thread.join();
    if (firstError) std::rethrow_exception(firstError);
}

} // namespace dotforge
