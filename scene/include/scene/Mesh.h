#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace dotforge::scene {

struct TVec3f {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Which of the model's axes points up. OBJ and glTF models are Y-up; files made for 3D printing
// (STL, 3MF) are Z-up.
enum class TUpAxis : std::uint8_t { X, Y, Z };

// Every triangle of a model, its node transforms already applied, in the model's own units.
struct TMesh {
    std::vector<TVec3f> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

struct TModel {
    TMesh mesh;
    TUpAxis up = TUpAxis::Y;
};

} // namespace dotforge::scene
