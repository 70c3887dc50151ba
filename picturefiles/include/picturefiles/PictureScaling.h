#pragma once

#include "pixelbuffer/Bitmap.h"

namespace dotforge {

// How colour values add up: depth levels and other measurements linearly, the colours of a
// photograph or texture as light (sRGB), so that scaling does not darken them.
enum class TScaleColours { Linear, Srgb };

// The picture resampled to width x height with a smooth cubic filter, as a 24-bit bitmap.
// Throws std::invalid_argument for a source without pixels or a size below 1.
TBitmap ScaleBitmap(const TBitmap& source, int width, int height, TScaleColours colours);

} // namespace dotforge
