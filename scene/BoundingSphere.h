#pragma once

#include "scene/Mesh.h"

#include <span>

namespace dotforge::scene {

struct TPoint3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct TSphere {
    TPoint3 centre;
    double radius = 0;
};

// The smallest sphere that encloses every vertex, to within a relative 1e-6 of its radius; it
// always encloses them all. Deterministic. vertices must not be empty.
TSphere BoundingSphere(std::span<const TVec3f> vertices);

} // namespace dotforge::scene
