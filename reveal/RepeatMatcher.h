#pragma once

#include "PicturePlanes.h"

#include <cstdint>
#include <vector>

// Finds, for every pixel, the separation of the pair of partners centred on it whose
// neighbourhoods match best: the cost of a pair is the sum of absolute differences of their
// channels, summed over a small window around the pair, and every separation of the range is
// tried. The separation of a pixel is the one of the pair whose midpoint it is, as the engine
// links a column's partners half a separation either side of it.
namespace dotforge::reveal {

struct TMatchWindow {
    int radiusX = 3;
    int radiusY = 2;
    // Chooses between the wide window's separation and its neighbours.
    int narrowRadiusX = 0;
};

// Rows first to last - 1.
struct TRowBand {
    int first = 0;
    int last = 0;
};

// Per pixel of the picture, row by row; rows outside the bands matched stay as they were.
struct TRepeatMatches {
    // In the picture's pixels, to a fraction of a pixel; negative where no pair fits in the row.
    std::vector<float> separation;
    // 0..255: how much better the best pair matches than the average pair.
    std::vector<std::uint8_t> confidence;
    // 1 where the pixel's left partner finds its best match at the same separation to the right,
    // and the right partner to the left.
    std::vector<std::uint8_t> consistent;

    explicit TRepeatMatches(std::size_t pixels)
        : separation(pixels, -1.0f), confidence(pixels, 0), consistent(pixels, 0) {}
};

// Bands of at most kBandRows rows covering rows first to last - 1.
inline constexpr int kBandRows = 16;
std::vector<TRowBand> BandsOf(int first, int last);

// Tries every separation from minSeparation to maxSeparation (at least 2, pairs that do not fit
// the row are skipped). Bands are shared among threads (0: every core); the result does not
// depend on their number.
void MatchBands(const TPlanes& planes, int minSeparation, int maxSeparation, TMatchWindow window,
                const std::vector<TRowBand>& bands, int threads, TRepeatMatches& matches);

} // namespace dotforge::reveal
