#pragma once

#include <cmath>
#include <cstdint>

namespace dotforge::scene {

// std::llround without its library call, which cost a tenth of a quick depth picture: halves
// away from zero, the same to the bit for values within +-2^52. The truncation is exact there,
// and so is the fraction it leaves (Sterbenz).
inline std::int64_t RoundHalfAway(double value) {
    if (std::isnan(value)) return std::llround(value);
    std::int64_t whole = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

} // namespace dotforge::scene
