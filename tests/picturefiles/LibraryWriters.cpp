/*
 * Builds JPEG and PNG files in memory directly through libjpeg, libpng and zlib, independently of
 * the program's own encoders. The two full writers follow their library's order of create,
 * configure, write rows, finish and destroy, and return the collected bytes. The header-only PNG
 * is put together chunk by chunk, so it can state any size without having pixels.
 */
#include "tests/picturefiles/LibraryWriters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace dotforge::testing {

TBytes WriteTestJpeg(const TJpegSpec& spec) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates and grows the output itself; pointer and size
    // are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(spec.width);
    info.image_height = static_cast<JDIMENSION>(spec.height);
    info.input_components = spec.components;
    info.in_color_space = spec.components == 1   ? JCS_GRAYSCALE
                          : spec.components == 4 ? JCS_CMYK
                                                 : JCS_RGB;
    // Derives the file's colour space and sampling from in_color_space, so that must be set first,
    // and quality and progression must follow or be reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, spec.quality, TRUE);
    if (spec.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(spec.width * spec.components));
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x)
            for (int c = 0; c < spec.components; ++c)
                row[static_cast<std::size_t>(x * spec.components + c)] = spec.sample(x, y, c);
        JSAMPROW rows[] = {row.data()};
        // Exactly image_height rows must be written, or jpeg_finish_compress reports an error.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor leaves the output buffer alone; it belongs to the caller and came
    // from malloc, hence std::free.
    TBytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

namespace {

void AppendToBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void SetPalette(png_structp png, png_infop info, const TPngSpec& spec) {
    std::vector<png_color> colours;
    for (const TDibColor& c : spec.palette)
        colours.push_back({c.r, c.g, c.b});
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    // The alpha list may be shorter than the palette; PNG treats the remaining entries as opaque.
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(),
                     static_cast<int>(spec.paletteAlpha.size()), nullptr);
}

} // namespace

TBytes WriteTestPng(const TPngSpec& spec) {
    TBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette must be set before png_write_info, which writes it ahead of the pixels.
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE) SetPalette(png, info, spec);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // libpng takes non-const row pointers, so the rows are copied. The spec needs one row per line
    // of height, each long enough for the width.
    std::vector<std::vector<std::uint8_t>> copies = spec.rows;
    for (auto& row : copies)
        rows.push_back(row.data());
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

void PutChunk(TBytes& out, const char* type, const TBytes& data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    // The checksum covers type and data but not the length, so its start is remembered here.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart)));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(crc >> shift));
}

} // namespace

TBytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    TBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(v >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    // An empty data chunk lets a reader finish the header; a size such as 640, stored as 0, 0, 2,
    // 128, can be judged without pixels.
    PutChunk(out, "IDAT", {});
    return out;
}

} // namespace dotforge::testing
