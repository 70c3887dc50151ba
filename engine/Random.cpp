#include "engine/Random.h"

#include <chrono>

namespace dotforge {

std::uint32_t TRandom::ClockSeed() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto sinceMidnight = duration_cast<milliseconds>(now) % days{1};
    return static_cast<std::uint32_t>(sinceMidnight.count());
}

} // namespace dotforge
