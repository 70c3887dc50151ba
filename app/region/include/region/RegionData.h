#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace dotforge {

// One rectangle of a window region; right and bottom are exclusive.
struct TRegionRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const TRegionRect&, const TRegionRect&) = default;
};

// A window region as rectangles in horizontal bands, top to bottom, with its bounding rectangle.
struct TRegionData {
    TRegionRect Bounds;
    std::vector<TRegionRect> Rects;

    friend bool operator==(const TRegionData&, const TRegionData&) = default;
};

// A Mask2 block that cannot be a region: the message says which field is wrong.
class EMask2Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The Mask2 block: a 32-bit little-endian byte count N, then N bytes of region data (a 32-byte
// header, then the rectangles). N = 0 stands for "no region" and reads as nullopt. Throws
// EMask2Error when a count does not fit the bytes given; nothing beyond them is ever read.
std::optional<TRegionData> ReadMask2(std::span<const std::uint8_t> block);
std::vector<std::uint8_t> WriteMask2(const std::optional<TRegionData>& region);

// A run of set pixels in one row: columns Left to Right - 1.
struct TPixelRun {
    std::int32_t Left = 0;
    std::int32_t Right = 0;

    friend bool operator==(const TPixelRun&, const TPixelRun&) = default;
};

// Builds the banded rectangles of a pixel shape given as the runs of each row, the first row
// being top. Rows whose runs are identical share one band. Runs must be sorted and disjoint.
TRegionData RegionFromRows(const std::vector<std::vector<TPixelRun>>& rows, std::int32_t top = 0);

} // namespace dotforge
