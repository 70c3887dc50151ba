#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dotforge {

// The first byte of an input picks the format its other bytes claim to be, so that one corpus
// reaches every reader we promise.
inline std::string ModelHint(std::uint8_t selector) {
    constexpr std::array<const char*, 8> kHints{"obj", "stl", "ply", "gltf",
                                                "glb", "off", "3mf", "dae"};
    return kHints[selector % kHints.size()];
}

} // namespace dotforge
