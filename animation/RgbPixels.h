#pragma once

#include "pixelbuffer/Bitmap.h"

#include <cstdint>
#include <vector>

namespace dotforge::animation {

// The bitmap as rows of r, g, b (and a = 255 with alpha) without padding, the layout the
// encoders take, whatever format the bitmap stores.
std::vector<std::uint8_t> PackedRgb(const TBitmap& bitmap, bool alpha);

// A grey depth picture from r, g, b, a rows: the green channel, faded to the far plane (0) by
// the alpha, since a transparent pixel shows nothing.
TBitmap DepthFromRgba(const std::uint8_t* rgba, int width, int height);

} // namespace dotforge::animation
