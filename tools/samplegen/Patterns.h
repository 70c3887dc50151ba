#pragma once

#include "pixelbuffer/Bitmap.h"

namespace samplegen {

// Textures tile seamlessly both ways and are exactly as wide as the initial pattern (90 pixels at
// 72 DPI): the pattern then repeats where the texture does, so the initial settings show no seam
// and no note. A narrower texture would narrow the pattern while the depths still repeat at 90.
inline constexpr int kTextureSide = 90;

dotforge::TBitmap Waves();
dotforge::TBitmap Mosaic();
// Lichen on stone: several octaves of noise under a natural colour ramp, to look like a photo.
dotforge::TBitmap Stone();

// The colour picture for the sphere in the colored-dot kind: a beach ball where the sphere is,
// black (no colour) elsewhere.
dotforge::TBitmap SphereColours();

} // namespace samplegen
