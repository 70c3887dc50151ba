#pragma once

#include <cstdint>

namespace dotforge {

// The engine's 32-bit linear congruential generator. Its sequence is part of the output: with a
// fixed seed, the same inputs must give the same picture on every machine.
class TRandom {
  public:
    std::uint32_t Seed() const { return seed_; }
    void SetSeed(std::uint32_t seed) { seed_ = seed; }

    // A uniform integer from 0 to range - 1 (0 when range is 0).
    std::uint32_t Next(std::uint32_t range) {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * range) >> 32);
    }

    // The state after draws more draws, whatever their ranges: O(log draws), so that a thread
    // can start a row's draws without making the draws of the rows before it.
    void Skip(std::uint64_t draws);

    // Milliseconds elapsed since midnight UTC: the seed of a run without a fixed seed.
    static std::uint32_t ClockSeed();

  private:
    std::uint32_t seed_ = 0;
};

} // namespace dotforge
