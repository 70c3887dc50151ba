/*
 * Turns separations back into 8-bit depth levels. With known geometry, the constructor groups the
 * 256 table entries into bands once and each call finds the nearest band by binary search; without
 * it, RelativeLevel scales between two given ends.
 */
#include "DepthLevels.h"

#include <algorithm>
#include <cmath>

namespace dotforge::reveal {

TLevelOfSeparation::TLevelOfSeparation(const TRevealGeometry& geometry)
    : oversampling_(static_cast<float>(std::max(geometry.oversampling, 1))) {
    const auto& table = geometry.separationTable;
    // Levels sharing a separation are neighbours: the table never rises with the level.
    for (int level = 0; level < 256;) {
        int last = level;
        while (last + 1 < 256 && table[last + 1] == table[level])
            ++last;
        // The middle rounds down: levels 10 to 13 give 11.
        bands_.push_back({table[level], static_cast<std::uint8_t>((level + last) / 2)});
        level = last + 1;
    }
    // Bands were added with falling separations, but lower_bound needs them rising.
    std::sort(bands_.begin(), bands_.end(),
              [](const TBand& a, const TBand& b) { return a.separation < b.separation; });
}

std::uint8_t TLevelOfSeparation::operator()(float separation) const {
    const float oversampled = separation * oversampling_;
    const auto above =
        std::lower_bound(bands_.begin(), bands_.end(), oversampled,
                         [](const TBand& band, float value) { return band.separation < value; });
    if (above == bands_.begin()) return above->middle;
    if (above == bands_.end()) return bands_.back().middle;
    const auto below = above - 1;
    // A tie takes the smaller separation: 10 between 8 and 12 gives the band of 8.
    return oversampled - static_cast<float>(below->separation) <=
                   static_cast<float>(above->separation) - oversampled
               ? below->middle
               : above->middle;
}

std::uint8_t RelativeLevel(float separation, float near, float far) {
    // The negated test also catches NaN, and avoids dividing by zero.
    if (!(far - near > 0.0f)) return 0;
    const float share = std::clamp((far - separation) / (far - near), 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(share * 255.0f));
}

} // namespace dotforge::reveal
