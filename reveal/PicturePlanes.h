#pragma once

#include "pixelbuffer/Bitmap.h"

#include <cstdint>
#include <vector>

namespace dotforge::reveal {

// A picture as planes of bytes: one for a grey picture, red, green and blue otherwise, so that
// matching reads each channel as a run of bytes.
struct TPlanes {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> values; // channel, then row, then column

    const std::uint8_t* Row(int channel, int y) const {
        return values.data() + (static_cast<std::size_t>(channel) * height + y) * width;
    }
};

TPlanes PlanesOf(const TBitmap& picture);

} // namespace dotforge::reveal
