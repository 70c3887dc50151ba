#pragma once

#include "pixelbuffer/Bitmap.h"
#include "plot/Drawing.h"

namespace dotforge::plot {

// The drawing painted into a 24-bit bitmap at `scale` pixels per drawing unit (2 for screens and
// pages of twice the density), anti-aliased. The labels need the plot's text module (FreeType),
// loaded on the first call: throws std::runtime_error when it cannot be. Shapes with coordinates
// that are not finite are left out.
TBitmap RasterDrawing(const TDrawing& drawing, double scale = 1);

} // namespace dotforge::plot
