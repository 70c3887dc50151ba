#pragma once

#include <cstdint>
#include <vector>

namespace dotforge::scene {

// How much of each pixel the glyphs cover, 0..255, row by row from the top: what a text's relief
// is made from, whoever drew the glyphs (FreeType here, the browser on the web page).
struct TCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
};

} // namespace dotforge::scene
