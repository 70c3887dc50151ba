#include "engine/Random.h"

#include <chrono>

namespace dotforge {

void TRandom::Skip(std::uint64_t draws) {
    // n steps of seed * a + c are one step of seed * A + C; squaring doubles the steps.
    std::uint32_t stepMultiplier = 134775813u;
    std::uint32_t stepIncrement = 1u;
    std::uint32_t multiplier = 1u;
    std::uint32_t increment = 0u;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement *= stepMultiplier + 1u;
        stepMultiplier *= stepMultiplier;
    }
    seed_ = seed_ * multiplier + increment;
}

std::uint32_t TRandom::ClockSeed() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto sinceMidnight = duration_cast<milliseconds>(now) % days{1};
    return static_cast<std::uint32_t>(sinceMidnight.count());
}

} // namespace dotforge
