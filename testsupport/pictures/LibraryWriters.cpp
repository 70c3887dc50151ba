/*
 * Encodes test pictures into memory from a recipe, so tests can choose format details that a
 * sample file would fix. The JPEG and PNG writers follow the order their libraries demand:
 * destination and settings, header, rows, finish, cleanup. A third function writes PNG chunks by
 * hand to get a file with a valid header and no pixels.
 */
#include "testpictures/LibraryWriters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace dotforge::testing {

TBytes WriteTestJpeg(const TJpegRecipe& recipe) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler is kept, so a recipe libjpeg rejects ends the whole program instead of
    // failing one test.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as the data grows, so buffer and size are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(recipe.width);
    info.image_height = static_cast<JDIMENSION>(recipe.height);
    info.input_components = recipe.components;
    // Any count other than 1 or 4 is declared RGB, so it has to be 3. jpeg_set_defaults derives
    // the file's own colour space from this and must come later.
    info.in_color_space = recipe.components == 1   ? JCS_GRAYSCALE
                          : recipe.components == 4 ? JCS_CMYK
                                                   : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, recipe.quality, TRUE);
    if (recipe.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(recipe.width * recipe.components));
    for (int y = 0; y < recipe.height; ++y) {
        // Samples are interleaved: with three components, component 1 of pixel 2 lands at 2 * 3 +
        // 1 = 7.
        for (int x = 0; x < recipe.width; ++x)
            for (int c = 0; c < recipe.components; ++c)
                row[static_cast<std::size_t>(x * recipe.components + c)] = recipe.sample(x, y, c);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying info does not release the output buffer, so it is copied and then freed with
    // free, matching libjpeg's malloc.
    TBytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

namespace {

void AppendToBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void SetPalette(png_structp png, png_infop info, const TPngRecipe& recipe) {
    std::vector<png_color> colours;
    for (const TDibColor& c : recipe.palette)
        colours.push_back({c.r, c.g, c.b});
    // libpng copies the colours and alphas into its own storage, so the local vector may end with
    // this function.
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    // The alpha list may be shorter than the palette; PNG treats the remaining entries as opaque.
    if (!recipe.paletteAlpha.empty())
        png_set_tRNS(png, info, recipe.paletteAlpha.data(),
                     static_cast<int>(recipe.paletteAlpha.size()), nullptr);
}

} // namespace

TBytes WriteTestPng(const TPngRecipe& recipe) {
    TBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width),
                 static_cast<png_uint_32>(recipe.height), recipe.bitDepth, recipe.colourType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (recipe.colourType == PNG_COLOR_TYPE_PALETTE) SetPalette(png, info, recipe);
    // A negative value leaves the choice of row filters to libpng.
    if (recipe.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, recipe.filters);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // libpng takes pointers to non-const rows, and the recipe is const. The copies must stay alive
    // and unresized until png_write_image returns, as rows points into them.
    std::vector<std::vector<std::uint8_t>> copies = recipe.rows;
    for (auto& row : copies)
        rows.push_back(row.data());
    // Takes all rows at once because an interlaced image goes over them in seven passes, which
    // this call handles itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

// Writes length, type, data and CRC, the numbers highest byte first: a length of 13 becomes 00 00
// 00 0D. Type must have at least four characters.
void PutChunk(TBytes& out, const char* type, const TBytes& data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the start at typeStart.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart)));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(crc >> shift));
}

} // namespace

// The stated size can be huge while the file stays at 45 bytes: 8 of signature, 25 for IHDR with
// its 13 data bytes, and 12 for an empty IDAT. It ends there, without an IEND chunk.
TBytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    TBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(v >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", {});
    return out;
}

} // namespace dotforge::testing
