#pragma once

#include "reveal/Reveal.h"

#include <cstdint>
#include <vector>

namespace dotforge::reveal {

// The inverse of the separation table: for a separation in the picture's pixels, the middle
// level of the band of levels that share the table's nearest separation (a picture holds a
// level only up to that band).
class TLevelOfSeparation {
  public:
    explicit TLevelOfSeparation(const TRevealGeometry& geometry);
    std::uint8_t operator()(float separation) const;

  private:
    struct TBand {
        std::int32_t separation; // oversampled pixels
        std::uint8_t middle;
    };
    std::vector<TBand> bands_; // by separation, rising
    float oversampling_;
};

// Relative depth: the nearest separation (near) gives 255, the farthest (far) 0, linear between.
std::uint8_t RelativeLevel(float separation, float near, float far);

} // namespace dotforge::reveal
