/*
 * Refuses a declared picture size beyond the limits by throwing, so that a decoder can call it
 * before making room for the pixels.
 */
#include "picturefiles/PictureCodecs.h"

#include <string>

namespace dotforge {

// Sizes exactly at a limit pass.
void CheckPictureSize(std::int64_t width, std::int64_t height, const TPictureLimits& limits) {
    const bool sidesFit = width <= limits.maxSide && height <= limits.maxSide;
    // Sides are checked first so that the product cannot overflow.
    if (sidesFit && width * height <= limits.maxPixels) return;
    // ThrowForFile turns TooLarge into the message that the file is too large.
    throw EDecodeError(TDecodeFailure::TooLarge,
                       "it declares a picture of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels, more than the " +
                           std::to_string(limits.maxSide) + " pixels a side and " +
                           std::to_string(limits.maxPixels) + " pixels in all we accept");
}

} // namespace dotforge
