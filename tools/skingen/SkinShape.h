#pragma once

#include "region/RegionData.h"

#include <array>
#include <cstddef>

namespace dotforge::skin {

inline constexpr int kWidth = 653;
inline constexpr int kHeight = 466;

// One piece of the window's shape; right and bottom exclusive. All four corners are rounded off
// over CornerSteps rows, one step a row (0: square corners, for the necks that join the boxes to
// the panel).
struct TPiece {
    int Left;
    int Top;
    int Right;
    int Bottom;
    int CornerSteps;
};

inline constexpr std::array<TPiece, 7> kPieces{{
    {10, 3, 197, 128, 9},    // upper-left box: the depth image
    {90, 128, 139, 143, 0},  // its neck
    {417, 0, 605, 125, 9},   // upper-right box: the texture
    {501, 125, 535, 143, 0}, // its neck
    {4, 143, 650, 324, 27},  // central panel
    {284, 324, 331, 339, 0}, // neck to the bottom box
    {212, 339, 399, 464, 9}  // bottom box: "Generar", gauge, links
}};

// Whether pixel (x, y) belongs to the shape; false outside the picture.
bool InsideShape(int x, int y);

// The shape as a banded window region.
TRegionData ShapeRegion();

// What the stored window region is known to hold; skingen refuses to write anything else.
inline constexpr TRegionRect kShapeBounds{4, 0, 650, 464};
inline constexpr std::size_t kShapeRectCount = 124;

} // namespace dotforge::skin
