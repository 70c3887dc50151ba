/*
 * Fills gaps in a separation map in place, in two passes: first along each row from its explained
 * pixels, then by copying whole rows into those that had none. The explained flags are only read.
 */
#include "HoleFill.h"

#include <algorithm>
#include <cstddef>

namespace dotforge::reveal {
namespace {

// Returns false when the row has no explained pixel.
bool FillRow(int width, const std::uint8_t* explained, float* separation) {
    int previous = -1; // the last explained column
    // Runs one step past the last column so that a gap at the right end is closed too;
    // separation[width] is not read.
    for (int x = 0; x <= width; ++x) {
        if (x < width && !explained[x]) continue;
        if (x == width && previous < 0) return false;
        if (x - previous > 1) {
            const float value = previous < 0 ? separation[x]
                                : x == width ? separation[previous]
                                             : std::max(separation[previous], separation[x]);
            // With columns 2 and 6 explained at 40 and 42, columns 3 to 5 get 42.
            std::fill(separation + previous + 1, separation + x, value);
        }
        previous = x;
    }
    return true;
}

} // namespace

bool FillUnexplained(int width, int height, const std::vector<std::uint8_t>& explained,
                     std::vector<float>& separation) {
    std::vector<int> filledRows;
    std::vector<std::uint8_t> rowFilled(static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width;
        if (FillRow(width, explained.data() + start, separation.data() + start)) {
            rowFilled[y] = 1;
            filledRows.push_back(y);
        }
    }
    if (filledRows.empty()) return false;
    for (int y = 0; y < height; ++y) {
        if (rowFilled[y]) continue;
        const auto next = std::lower_bound(filledRows.begin(), filledRows.end(), y);
        int source = next == filledRows.end() ? filledRows.back() : *next;
        // A tie takes the row above: with rows 2 and 6 filled, row 4 copies row 2.
        if (next != filledRows.begin() && (next == filledRows.end() || y - next[-1] <= *next - y))
            source = next[-1];
        std::copy_n(separation.begin() + static_cast<std::ptrdiff_t>(source) * width, width,
                    separation.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return true;
}

} // namespace dotforge::reveal
