#pragma once

#include <cstdint>

namespace dotforge {

// One 24-bit pixel in the memory order of a device-independent bitmap: blue, green, red.
struct TDibColor {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;

    friend bool operator==(const TDibColor&, const TDibColor&) = default;
};

static_assert(sizeof(TDibColor) == 3, "a pixel must occupy exactly three bytes");

} // namespace dotforge
