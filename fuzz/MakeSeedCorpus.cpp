// Writes the fuzzers' seed corpus: one small file for each kind of input the readers know, so
// that fuzzing starts from every path. Usage: make_seed_corpus <folder>; files go to
// <folder>/bmp, <folder>/jpeg and <folder>/png.

#include "picturefiles/PictureCodecs.h"
#include "testpictures/BmpBuilder.h"
#include "testpictures/LibraryWriters.h"

#include <png.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace dotforge;
using namespace dotforge::testing;
namespace fs = std::filesystem;

// The parent folder is created first because an ofstream makes no folders; this is also how bmp,
// jpeg and png come to exist under the root. A file already at the path is replaced.
void Write(const fs::path& path, const TBytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Each channel follows its own pattern, so swapped channels or axes change the picture. The casts
// keep the low eight bits: at x = 15, red is 600, stored as 88.
TBitmap Picture(int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y,
                            {std::uint8_t(x * 40), std::uint8_t(y * 50), std::uint8_t(x ^ y)});
    return bitmap;
}

// Raw words of a 3 x 2 picture: each pixel a different value.
std::vector<std::vector<std::uint32_t>> Words(std::uint32_t scale) {
    // The scale copies a small number into several channels at once. With 0x0841 the last pixel is
    // 0x3186, which still fits 16 bits; with 0x010101 it is 0x060606, a 6 in each of the three low
    // bytes.
    return {{1 * scale, 2 * scale, 3 * scale}, {4 * scale, 5 * scale, 6 * scale}};
}

// Builds a 3 x 2 file for one header and pixel layout. topDown sets the sign of the height and the
// order PackRows is asked for, so the two must be passed together. masks stay zero unless the
// caller gives them.
TBytes Bmp(TBmpHeader header, int bitCount, std::uint32_t compression, bool topDown,
           std::array<std::uint32_t, 4> masks = {}) {
    TBmpRecipe recipe{.header = header,
                      .width = 3,
                      .height = topDown ? -2 : 2,
                      .bitCount = bitCount,
                      .compression = compression,
                      .masks = masks};
    if (bitCount <= 8) {
        // One entry for each possible index: 2 for 1 bit, 256 for 8 bits.
        recipe.palette.resize(std::size_t{1} << bitCount, TDibColor{10, 20, 30});
        // The core header has no field for a colour count, so it keeps the full palette. The other
        // headers declare four colours and the palette is cut to match, which still covers the
        // indices 0 to 3 used by the rows.
        recipe.colorsUsed = header == TBmpHeader::Core ? 0 : 4;
        if (recipe.colorsUsed) recipe.palette.resize(4);
        recipe.pixels = PackRows({{0, 1, 2}, {3, 2, 1}}, bitCount, topDown);
    } else {
        recipe.pixels = PackRows(Words(bitCount == 16 ? 0x0841 : 0x010101), bitCount, topDown);
    }
    return BuildBmp(recipe);
}

// The stream is already run-length encoded, so it goes in as it is, without PackRows. Its indices
// must stay within the four palette entries and its runs within 6 x 3 pixels.
TBytes Rle(int bitCount, std::vector<std::uint8_t> stream) {
    TBmpRecipe recipe{.width = 6,
                      .height = 3,
                      .bitCount = bitCount,
                      .compression = bitCount == 8 ? 1u : 2u,
                      .colorsUsed = 4};
    recipe.palette = {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
    recipe.pixels = std::move(stream);
    return BuildBmp(recipe);
}

void WriteBmpSeeds(const fs::path& dir) {
    Write(dir / "core_1bit.bmp", Bmp(TBmpHeader::Core, 1, 0, false));
    Write(dir / "core_8bit.bmp", Bmp(TBmpHeader::Core, 8, 0, false));
    Write(dir / "os2_short_24bit.bmp", Bmp(TBmpHeader::Os2Short, 24, 0, false));
    Write(dir / "os2_full_4bit.bmp", Bmp(TBmpHeader::Os2Full, 4, 0, false));
    Write(dir / "info_4bit.bmp", Bmp(TBmpHeader::Info, 4, 0, false));
    Write(dir / "info_8bit_top_down.bmp", Bmp(TBmpHeader::Info, 8, 0, true));
    Write(dir / "info_16bit.bmp", Bmp(TBmpHeader::Info, 16, 0, false));
    // Compression 3 means that the masks say where each channel lies: here five, six and five
    // bits.
    Write(dir / "info_16bit_565.bmp", Bmp(TBmpHeader::Info, 16, 3, false, {0xF800, 0x07E0, 0x1F}));
    Write(dir / "info_24bit.bmp", EncodeBmp(Picture(5, 3)));
    Write(dir / "info_32bit.bmp", Bmp(TBmpHeader::Info, 32, 0, true));
    // Compression 6 adds an alpha mask to the three colour masks. Red lies in the lowest byte
    // here, the reverse of the usual order.
    Write(dir / "info_32bit_alpha_fields.bmp",
          Bmp(TBmpHeader::Info, 32, 6, false, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}));
    Write(dir / "v4_16bit_444.bmp", Bmp(TBmpHeader::V4, 16, 3, false, {0xF00, 0xF0, 0xF}));
    Write(dir / "v5_32bit_10bit.bmp",
          Bmp(TBmpHeader::V5, 32, 3, true, {0x3FF00000, 0xFFC00, 0x3FF, 0}));
    // Three pixels of index 1, then a literal run 2, 3, 2 with a padding byte, fill the bottom
    // row. After the end of line, the delta moves two right and one up, skipping the middle row;
    // two pixels of index 3 follow, then the end of the bitmap.
    Write(dir / "rle8.bmp", Rle(8, {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 1}));
    // Five pixels alternate 1, 2, 1, 2, 1 and the line ends. The literal run of three takes its
    // indices 3, 1, 2 from two bytes, an even count, so no padding byte follows.
    Write(dir / "rle4.bmp", Rle(4, {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}));
}

// The sum wraps at 256: x = 7, y = 7, c = 3 gives 343, stored as 87.
std::uint8_t Sample(int x, int y, int c) {
    return std::uint8_t(x * 16 + y * 3 + c * 70);
}

void WriteJpegSeeds(const fs::path& dir) {
    Write(dir / "colour.jpg", EncodeJpeg(Picture(16, 16), 75));
    // Neither 13 nor 9 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly covered by the picture.
    Write(dir / "colour_odd_size.jpg", EncodeJpeg(Picture(13, 9), 20));
    Write(dir / "grey.jpg", WriteTestJpeg({.components = 1, .sample = Sample}));
    Write(dir / "progressive.jpg",
          WriteTestJpeg({.width = 16, .height = 8, .progressive = true, .sample = Sample}));
    Write(dir / "cmyk.jpg",
          WriteTestJpeg({.width = 8, .height = 8, .components = 4, .sample = Sample}));
}

// The same packed row serves both lines. It must hold width times channels times bitDepth bits,
// rounded up to whole bytes: nine 1-bit grey pixels need two.
TPngRecipe Png(int colourType, int bitDepth, int width, std::vector<std::uint8_t> row) {
    return {.width = width,
            .height = 2,
            .colourType = colourType,
            .bitDepth = bitDepth,
            .rows = {row, row}};
}

void WritePngSeeds(const fs::path& dir) {
    Write(dir / "rgb.png", EncodePng(Picture(5, 3)));
    Write(dir / "grey_1bit.png", WriteTestPng(Png(PNG_COLOR_TYPE_GRAY, 1, 9, {0xA5, 0x80})));
    Write(dir / "grey_4bit.png", WriteTestPng(Png(PNG_COLOR_TYPE_GRAY, 4, 3, {0x1F, 0x80})));
    // PNG stores 16-bit samples high byte first, so these are 0x0102 and 0x0304.
    Write(dir / "grey_16bit.png", WriteTestPng(Png(PNG_COLOR_TYPE_GRAY, 16, 2, {1, 2, 3, 4})));
    Write(dir / "grey_alpha.png", WriteTestPng(Png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, {1, 2, 3, 4})));
    Write(dir / "rgba_16bit.png",
          WriteTestPng(Png(PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, {1, 2, 3, 4, 5, 6, 7, 8})));
    // 0x1B is 00 01 10 11 in binary, so the four pixels use indices 0, 1, 2 and 3, one for each
    // colour.
    TPngRecipe palette = Png(PNG_COLOR_TYPE_PALETTE, 2, 4, {0x1B});
    palette.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    // Only the first two colours get an alpha value; PNG treats the remaining ones as opaque.
    palette.paletteAlpha = {0, 128};
    Write(dir / "palette_transparent.png", WriteTestPng(palette));
    TPngRecipe interlaced{
        .width = 9, .height = 9, .colourType = PNG_COLOR_TYPE_RGB, .interlaced = true};
    // Each row is 9 pixels of 3 bytes, hence 27. A side of 9 goes one past the 8 x 8 tile of the
    // interlacing pattern, so the passes have uneven sizes.
    for (int y = 0; y < 9; ++y)
        interlaced.rows.emplace_back(27, std::uint8_t(y * 20));
    Write(dir / "interlaced.png", WriteTestPng(interlaced));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seed_corpus <folder>\n";
        return 2;
    }
    const fs::path root = argv[1];
    WriteBmpSeeds(root / "bmp");
    WriteJpegSeeds(root / "jpeg");
    WritePngSeeds(root / "png");
    return 0;
}
