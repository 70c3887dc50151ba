#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace modelgen {

struct TVertex {
    float x, y, z;
};

struct TShape {
    std::vector<TVertex> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

// A tube along a trefoil knot, Y-up, about 6 units across.
TShape TrefoilKnot(int steps, int around);
// A chess pawn turned on a lathe about +Z (Z-up, as printed parts are), its foot at z = 0.
TShape LathePawn(int around);
// A square tile, Y-up, facing +Z, with raised rings and a ridge pattern on its face.
TShape ReliefTile(int columns, int rows);
// Eight corners, twelve triangles: the seed every fuzzer format starts from.
TShape Cube();

} // namespace modelgen
