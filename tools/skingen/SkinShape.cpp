#include "SkinShape.h"

#include <algorithm>

namespace dotforge::skin {

namespace {

// How many pixels a circle of the radius, fitted into a corner, cuts off the given row of it
// (0: the row along the edge); a pixel stays when its centre lies within the circle.
int CircleCut(int radius, int row) {
    const double dy = radius - (row + 0.5);
    int cut = 0;
    while (cut < radius && (radius - (cut + 0.5)) * (radius - (cut + 0.5)) + dy * dy >
                               static_cast<double>(radius) * radius)
        ++cut;
    return cut;
}

// Each of the CornerSteps rows along the top and the bottom edge steps in at both ends by at
// least one pixel more than the row inside it, so that every such row is a band of the region of
// its own: with 9 steps for the boxes and 27 for the panel the region has the 124 rectangles the
// stored region is known to have. A circular arc alone cannot get there, since near its ends
// several rows keep one width and share a band; half its cut, added to the single steps, still
// curves the corner.
bool InsidePiece(const TPiece& piece, int x, int y) {
    if (x < piece.Left || x >= piece.Right || y < piece.Top || y >= piece.Bottom) return false;
    const int row = std::min(y - piece.Top, piece.Bottom - 1 - y);
    if (row >= piece.CornerSteps) return true;
    const int inset = piece.CornerSteps - row + CircleCut(piece.CornerSteps, row) / 2;
    return x >= piece.Left + inset && x < piece.Right - inset;
}

} // namespace

bool InsideShape(int x, int y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
    for (const TPiece& piece : kPieces)
        if (InsidePiece(piece, x, y)) return true;
    return false;
}

TRegionData ShapeRegion() {
    std::vector<std::vector<TPixelRun>> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!InsideShape(x, y)) continue;
            if (!rows[y].empty() && rows[y].back().Right == x)
                ++rows[y].back().Right;
            else
                rows[y].push_back({x, x + 1});
        }
    }
    return RegionFromRows(rows);
}

} // namespace dotforge::skin
