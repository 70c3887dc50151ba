#pragma once

// Every format we write stores a pixel as three 8-bit channels; only their order differs. The
// bitmap in memory may be in any pixel format.

#include "pixelbuffer/Bitmap.h"

#include <cstdint>

namespace dotforge {

enum class TChannelOrder { Bgr, Rgb };

// Fills out[0, 3 * width) with row y; the caller sizes out and pads it where the format wants.
void StoreRowBytes(const TBitmap& bitmap, int y, TChannelOrder order, std::uint8_t* out);

} // namespace dotforge
