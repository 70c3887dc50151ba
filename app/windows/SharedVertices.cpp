/*
 * Merges mesh vertices whose coordinates have identical bits and renumbers the triangles' corners
 * to match. One pass over the vertices keeps the first of each position, in order, and notes the
 * new index of every old one; a second pass over the triangles applies that table.
 */
#include "windows/SharedVertices.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dotforge {

namespace {

struct TPositionKey {
    std::uint64_t xy;
    std::uint32_t z;
    bool operator==(const TPositionKey&) const = default;
};

// By the bits, so that positions are the same only when they are drawn the same (0 and -0 stay
// apart, and nothing is rounded together).
TPositionKey KeyOf(const scene::TVec3f& v) {
    return {std::uint64_t{std::bit_cast<std::uint32_t>(v.x)} << 32 |
                std::bit_cast<std::uint32_t>(v.y),
            std::bit_cast<std::uint32_t>(v.z)};
}

struct TPositionHash {
    std::size_t operator()(const TPositionKey& key) const {
        return std::hash<std::uint64_t>{}(key.xy * 0x9E3779B97F4A7C15ULL ^ key.z);
    }
};

} // namespace

scene::TModel WithSharedVertices(scene::TModel model) {
    std::vector<scene::TVec3f>& vertices = model.mesh.vertices;
    std::unordered_map<TPositionKey, std::uint32_t, TPositionHash> first;
    first.reserve(vertices.size());
    // Old index to new: vertices A, B, A, C keep A, B, C and give 0, 1, 0, 2.
    std::vector<std::uint32_t> shared(vertices.size());
    std::vector<scene::TVec3f> kept;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto [at, added] =
            first.try_emplace(KeyOf(vertices[i]), static_cast<std::uint32_t>(kept.size()));
        if (added) kept.push_back(vertices[i]);
        shared[i] = at->second;
    }
    if (kept.size() == vertices.size()) return model;
    // A corner beyond the vertex list has no entry in the table and keeps its number.
    for (auto& triangle : model.mesh.triangles)
        for (std::uint32_t& corner : triangle)
            if (corner < shared.size()) corner = shared[corner];
    vertices = std::move(kept);
    return model;
}

} // namespace dotforge
