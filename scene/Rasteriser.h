#pragma once

#include "Camera.h"
#include "pixelbuffer/BigAllocator.h"
#include "pixelbuffer/StopToken.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace dotforge::scene {

// A grid of samples, supersample x supersample per pixel, each holding the key of the nearest
// surface drawn over it (see Rasteriser.cpp for the conventions).
struct TDepthSamples {
    int width = 0; // in samples
    int height = 0;
    int supersample = 1;
    std::vector<float, TBigAllocator<float>> keys;

    bool Covered(float key) const { return key != kEmpty; }
    static constexpr float kEmpty = std::numeric_limits<float>::max();
};

// Draws the triangles over a fresh grid for a pixelWidth x pixelHeight picture; nothing once stop
// is requested, which is looked at between batches of triangles.
std::optional<TDepthSamples> Rasterise(std::span<const TProjected> vertices,
                                       std::span<const std::array<std::uint32_t, 3>> triangles,
                                       int pixelWidth, int pixelHeight, int supersample,
                                       TStopToken stop = {});

} // namespace dotforge::scene
