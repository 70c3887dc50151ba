#pragma once

#include "PicturePlanes.h"
#include "reveal/Reveal.h"

#include <string>

namespace dotforge::reveal {

// "1 pixel", "90 pixels": for the messages.
inline std::string PixelsText(int count) {
    return std::to_string(count) + (count == 1 ? " pixel" : " pixels");
}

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
