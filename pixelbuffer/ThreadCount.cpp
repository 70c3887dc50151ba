#include "pixelbuffer/ThreadCount.h"

#include <algorithm>
#include <thread>

namespace dotforge {

int UsableThreads(int asked) {
    if (asked > 0) return std::min(asked, kMaxThreads);
    // hardware_concurrency may not know, and says 0.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::min(cores, static_cast<unsigned>(kMaxThreads)));
}

} // namespace dotforge
