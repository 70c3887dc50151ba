#pragma once

// PNG's per-row filters (filter method 0), which turn a row into differences that deflate well,
// and their undoing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotforge {

enum class TPngFilterRule : std::uint8_t {
    None,     // every row unfiltered: dots and palette indices, where differences mean nothing
    Adaptive, // per row the filter whose bytes, read as signed, sum smallest in size
};

// Filters rows of one length; one per thread.
class TPngRowFilter {
  public:
    // distance: bytes from a pixel to the one on its left, at least 1.
    TPngRowFilter(TPngFilterRule rule, std::size_t rowBytes, int distance);

    // Writes the filter type and rowBytes filtered bytes to out. previous is the row above as
    // packed, or nullptr for the first row.
    void Filter(const std::uint8_t* row, const std::uint8_t* previous, std::uint8_t* out);

  private:
    void Apply(int type, const std::uint8_t* row, const std::uint8_t* previous,
               std::uint8_t* out) const;

    TPngFilterRule rule_;
    std::size_t rowBytes_;
    std::size_t distance_;
    std::vector<std::uint8_t> zeros_;
    std::vector<std::uint8_t> trial_;
};

// Undoes filter `type` of one row of `bytes` bytes into out; above is the row before as undone
// (zeros for the first), distance as for TPngRowFilter. The first pixel has nothing on its left,
// so its bytes are done apart. False for a filter type PNG does not have.
bool UnfilterRow(std::uint8_t type, const std::uint8_t* in, const std::uint8_t* above,
                 std::uint8_t* out, std::size_t bytes, std::size_t distance);

} // namespace dotforge
