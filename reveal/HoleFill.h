#pragma once

#include <cstdint>
#include <vector>

namespace dotforge::reveal {

// Gives every pixel that no match explains the separation of its nearest explained neighbours in
// the row: the larger of the two where there are two, as a hidden surface lies behind the one
// that hides it (a larger separation is farther in the picture's own geometry, whichever way
// the viewer crosses the eyes). A row without any explained pixel takes the nearest row that has
// one. Returns false when no pixel at all is explained.
bool FillUnexplained(int width, int height, const std::vector<std::uint8_t>& explained,
                     std::vector<float>& separation);

} // namespace dotforge::reveal
