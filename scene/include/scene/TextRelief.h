#pragma once

#include "pixelbuffer/Bitmap.h"
#include "scene/Coverage.h"
#include "scene/TextDepth.h"

namespace dotforge::scene {

// The grey picture of the coverage. Flat: the coverage itself, 255 inside the letters. Round:
// inside, base at a letter's edge rising along a quarter circle to 255 where the letter is
// thickest, by the distance to its edge, each connected piece of ink on its own; the coverage
// then fades the edge pixels towards 0.
TBitmap ReliefPicture(const TCoverage& coverage, TTextProfile profile, int base);

} // namespace dotforge::scene
