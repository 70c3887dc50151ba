#pragma once

#include "app/RegionData.h"

#include <array>

namespace dotforge::skin {

inline constexpr int kWidth = 653;
inline constexpr int kHeight = 466;

// One piece of the window's shape; right and bottom exclusive. Radius rounds all four corners
// (0: square corners, for the necks that join the boxes to the panel).
struct TPiece {
    int Left;
    int Top;
    int Right;
    int Bottom;
    int Radius;
};

inline constexpr std::array<TPiece, 7> kPieces{{
    {10, 3, 197, 128, 10},   // upper-left box: the depth image
    {90, 128, 139, 143, 0},  // its neck
    {417, 0, 605, 125, 10},  // upper-right box: the texture
    {501, 125, 535, 143, 0}, // its neck
    {4, 143, 650, 324, 30},  // central panel
    {284, 324, 331, 339, 0}, // neck to the bottom box
    {212, 339, 399, 464, 10} // bottom box: "Generar", gauge, links
}};

// Whether pixel (x, y) belongs to the shape; false outside the picture.
bool InsideShape(int x, int y);

// The shape as a banded window region.
TRegionData ShapeRegion();

} // namespace dotforge::skin
