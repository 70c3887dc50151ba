#pragma once

#include <cstdint>

namespace dotforge {

// Quotient and remainder of 32-bit unsigned numbers by a divisor fixed for a whole run: two
// multiplications instead of a division, exact for every numerator (Lemire, Kaser and Kurz,
// "Faster remainder by direct computation", 2019). The divisor must not be 0.
class TFastDivisor {
  public:
    explicit TFastDivisor(std::uint32_t divisor)
        : divisor_(divisor), multiplier_(~std::uint64_t{0} / divisor + 1) {}

    std::uint32_t Div(std::uint32_t n) const {
        // The multiplier of 1 wraps to 0.
        if (divisor_ == 1) return n;
        return static_cast<std::uint32_t>((static_cast<unsigned __int128>(multiplier_) * n) >> 64);
    }
    std::uint32_t Mod(std::uint32_t n) const {
        const std::uint64_t fraction = multiplier_ * n;
        return static_cast<std::uint32_t>((static_cast<unsigned __int128>(fraction) * divisor_) >>
                                          64);
    }

  private:
    std::uint32_t divisor_;
    std::uint64_t multiplier_;
};

} // namespace dotforge
