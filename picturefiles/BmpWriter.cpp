// Writes every bitmap as an uncompressed 24-bit Windows BMP with a 40-byte info header, rows
// bottom-up, whatever its format in memory.

#include "LittleEndian.h"
#include "RowBytes.h"
#include "picturefiles/PhysicalSize.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"

#include <limits>

namespace dotforge {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

void AppendHeaders(TBytes& out, const TBitmap& bitmap, std::uint32_t imageSize,
                   std::uint32_t pixelsPerMetre) {
    out.push_back('B');
    out.push_back('M');
    AppendU32(out, kPixelOffset + imageSize); // file size
    AppendU32(out, 0);                        // reserved
    AppendU32(out, kPixelOffset);             // offset of the pixels
    AppendU32(out, kInfoHeaderSize);          // info header size
    AppendU32(out, static_cast<std::uint32_t>(bitmap.Width()));
    AppendU32(out, static_cast<std::uint32_t>(bitmap.Height())); // positive: bottom-up
    AppendU16(out, 1);                                           // planes
    AppendU16(out, 24);                                          // bits per pixel
    AppendU32(out, 0);                                           // compression: none
    AppendU32(out, imageSize);                                   // image size
    AppendU32(out, pixelsPerMetre);                              // horizontal pixels per metre
    AppendU32(out, pixelsPerMetre);                              // vertical pixels per metre
    AppendU32(out, 0);                                           // colours used: none
    AppendU32(out, 0);                                           // important colours: all
}

void AppendRow(TBytes& out, const TBitmap& bitmap, int y, std::size_t stride) {
    const std::size_t start = out.size();
    out.resize(start + stride, 0);
    StoreRowBytes(bitmap, y, TChannelOrder::Bgr, out.data() + start);
}

} // namespace

TBytes EncodeBmp(const TBitmap& bitmap, std::optional<TPhysicalSize> size) {
    // Checked first, so that a bad size is refused whatever the bitmap.
    const std::uint32_t pixelsPerMetre = size ? PixelsPerMetre(*size) : 0;
    if (bitmap.Empty()) return {};
    const std::int64_t stride = BitmapStride(bitmap.Width(), TPixelFormat::pf24bit);
    const std::int64_t imageSize = stride * bitmap.Height();
    if (imageSize > std::numeric_limits<std::uint32_t>::max() - kPixelOffset)
        throw EPictureFileError("The picture is too large for a BMP file");
    TBytes out;
    out.reserve(kPixelOffset + static_cast<std::size_t>(imageSize));
    AppendHeaders(out, bitmap, static_cast<std::uint32_t>(imageSize), pixelsPerMetre);
    for (int y = bitmap.Height() - 1; y >= 0; --y)
        AppendRow(out, bitmap, y, static_cast<std::size_t>(stride));
    return out;
}

} // namespace dotforge
