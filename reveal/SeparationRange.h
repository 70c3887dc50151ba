#pragma once

#include "PicturePlanes.h"
#include "reveal/Reveal.h"

namespace dotforge::reveal {

struct TSeparationRange {
    int low = 0;
    int high = 0;
};

// The separations the settings allow, in the picture's pixels, with room for the blur's jitter
// and a sub-pixel step at each end.
TSeparationRange RangeOfGeometry(const TRevealGeometry& geometry);

// The separations the picture holds, found by matching a few bands of rows over every
// separation from a 40th of the width to half of it. Throws ENoRepeatFound when no separation
// stands out.
TSeparationRange RangeOfPicture(const TPlanes& planes, int threads);

} // namespace dotforge::reveal
