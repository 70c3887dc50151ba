#pragma once

// JPEG and PNG files of kinds our own writers never make (greyscale, progressive, CMYK, 16-bit,
// palette, interlaced), written straight through libjpeg and libpng. A library error aborts the
// test program, which is all a fixture needs.

#include "picturefiles/PictureCodecs.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace dotforge::testing {

struct TJpegRecipe {
    int width = 16;
    int height = 16;
    int components = 3; // 1 grey, 3 RGB, 4 CMYK
    bool progressive = false;
    int quality = 90;
    // Sample c (0-based, in the input colour space) of pixel (x, y).
    std::function<std::uint8_t(int x, int y, int c)> sample{};
};

TBytes WriteTestJpeg(const TJpegRecipe& recipe);

struct TPngRecipe {
    int width = 0;
    int height = 0;
    int colourType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<TDibColor> palette{};
    std::vector<std::uint8_t> paletteAlpha{}; // tRNS for palette pictures
    int filters = -1;                         // PNG_FILTER_* flags; -1: libpng's own choice
    // Rows as libpng stores them: packed samples, 16-bit ones big-endian.
    std::vector<std::vector<std::uint8_t>> rows{};
};

TBytes WriteTestPng(const TPngRecipe& recipe);

// A PNG holding only a signature, an IHDR chunk and an empty IDAT chunk, with correct CRCs:
// enough for a reader to see the declared size and nothing more.
TBytes PngHeaderOnly(std::uint32_t width, std::uint32_t height);

} // namespace dotforge::testing
