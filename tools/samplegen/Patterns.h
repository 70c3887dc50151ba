#pragma once

#include "pixelbuffer/Bitmap.h"

namespace samplegen {

// Textures tile seamlessly both ways. They are narrower than the default pattern width (90
// pixels at 72 DPI) so that the engine narrows the pattern to the texture instead of cutting it.
inline constexpr int kTextureSide = 80;

dotforge::TBitmap Waves();
dotforge::TBitmap Mosaic();
// Lichen on stone: several octaves of noise under a natural colour ramp, to look like a photo.
dotforge::TBitmap Stone();

// The colour picture for the sphere in the colored-dot kind: a beach ball where the sphere is,
// black (no colour) elsewhere.
dotforge::TBitmap SphereColours();

} // namespace samplegen
