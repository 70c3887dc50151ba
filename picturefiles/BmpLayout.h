#pragma once

// What a BMP file's headers say about its pixels, once checked against the file's real size.

#include "picturefiles/PictureCodecs.h"
#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/DibColor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotforge {

enum class TBmpEncoding { Plain, Rle8, Rle4, BitFields };

// Bit-field masks in the order red, green, blue.
using TBmpMasks = std::array<std::uint32_t, 3>;

struct TBmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0; // always positive; topDown says which way the rows run
    bool topDown = false;
    int bitCount = 0;
    TBmpEncoding encoding = TBmpEncoding::Plain;
    TBmpMasks masks{};
    std::vector<TDibColor> palette;
    std::size_t pixelOffset = 0;
};

// The "BM" signature followed by an info header of a size ReadBmpLayout knows.
bool HasBmpSignature(TByteSpan data);

// Reads the file header, the info header (core, OS/2 2.x, or Windows up to V5), the bit-field
// masks and the colour table. Throws EDecodeError; data must not be empty.
TBmpLayout ReadBmpLayout(TByteSpan data);

// The pixel stages. The layout is not empty and lies within the picture limits.
// Rows as stored, in the given format of the same bits per pixel.
TBitmap ReadBmpRows(TByteSpan data, const TBmpLayout& layout, TPixelFormat format);
// 16- or 32-bit pixels with masks that no stored format matches, converted to pf24bit.
TBitmap ConvertBmpBitFields(TByteSpan data, const TBmpLayout& layout);
// RLE8 to pf8bit, RLE4 to pf4bit.
TBitmap DecodeBmpRle(TByteSpan data, const TBmpLayout& layout);

// Throws EDecodeError(Truncated) unless data holds count bytes from offset on.
void RequireBmpBytes(TByteSpan data, std::size_t offset, std::size_t count, const char* part);

} // namespace dotforge
