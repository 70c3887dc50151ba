#pragma once

#include "pixelbuffer/Bitmap.h"

namespace samplegen {

// Every depth map has this size: it fits the default 800 x 600 output with a margin of far plane
// around it, and the colour picture of the colored-dot sample must match it exactly.
inline constexpr int kDepthWidth = 640;
inline constexpr int kDepthHeight = 480;

// Height of the sphere's surface above the far plane at (x, y), 0 to 1; below 0 outside it.
double SphereHeight(double x, double y);

dotforge::TBitmap Sphere();
dotforge::TBitmap SteppedPyramid();
dotforge::TBitmap Torus();
// The word "DOTFORGE" on two lines, raised above the far plane.
dotforge::TBitmap Lettering();

} // namespace samplegen
