#pragma once

#include "pixelbuffer/Bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dotforge::animation {

struct TIndexedFrame {
    // r, g, b; a power of two from 2 to 256 entries, as GIF colour tables are
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> pixels; // width x height indices, no padding
};

// The frame's own colours when it has at most 256, else 256 chosen by libimagequant.
TIndexedFrame IndexedFrame(const TBitmap& frame);

} // namespace dotforge::animation
