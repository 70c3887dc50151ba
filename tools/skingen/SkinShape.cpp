#include "tools/skingen/SkinShape.h"

namespace dotforge::skin {

namespace {

// A pixel belongs to a rounded corner when its centre lies within the corner's circle, which
// rounds the corner off in single-pixel steps.
bool InsidePiece(const TPiece& piece, int x, int y) {
    if (x < piece.Left || x >= piece.Right || y < piece.Top || y >= piece.Bottom) return false;
    const int r = piece.Radius;
    if (r == 0) return true;
    const double px = x + 0.5;
    const double py = y + 0.5;
    double cx = px;
    double cy = py;
    if (px < piece.Left + r) cx = piece.Left + r;
    if (px > piece.Right - r) cx = piece.Right - r;
    if (py < piece.Top + r) cy = piece.Top + r;
    if (py > piece.Bottom - r) cy = piece.Bottom - r;
    const double dx = px - cx;
    const double dy = py - cy;
    return dx * dx + dy * dy <= static_cast<double>(r) * r;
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
