#pragma once

// Shares numbered tasks out over a few threads of the standard library.

#include <cstddef>
#include <functional>

namespace dotforge {

// The thread count a caller's count stands for, by UsableThreads: 0 is every core.
unsigned ThreadsOrAllCores(unsigned threads);

// Runs task(0) .. task(count - 1), each once, on at most `threads` threads (0: every core), the
// caller's among them; tasks are taken in order as threads come free. The first exception a
// task throws is rethrown here once every thread has stopped; tasks not yet started are then
// skipped.
void RunTasks(unsigned threads, std::size_t count, const std::function<void(std::size_t)>& task);

} // namespace dotforge
