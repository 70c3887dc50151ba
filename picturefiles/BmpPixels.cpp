// Uncompressed BMP pixel rows: copied as stored, or converted when their bit fields match no
// stored format.

#include "BmpLayout.h"
#include "LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace dotforge {

namespace {

std::int64_t FileStride(const TBmpLayout& layout) {
    return (layout.width * layout.bitCount + 31) / 32 * 4;
}

// Some writers stop at the last pixel and leave out the last row's padding.
void RequirePixelData(TByteSpan data, const TBmpLayout& layout) {
    const std::int64_t lastRow = (layout.width * layout.bitCount + 7) / 8;
    const std::int64_t bytes = FileStride(layout) * (layout.height - 1) + lastRow;
    RequireBmpBytes(data, layout.pixelOffset, static_cast<std::size_t>(bytes), "pixel data");
}

// Row y counted from the top of the picture, whichever way the file stores them.
std::size_t FileRowOffset(const TBmpLayout& layout, std::int64_t y) {
    const std::int64_t stored = layout.topDown ? y : layout.height - 1 - y;
    return layout.pixelOffset + static_cast<std::size_t>(stored * FileStride(layout));
}

struct TChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

TChannel ChannelOf(std::uint32_t mask) {
    if (mask == 0) return {};
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    if ((std::uint64_t{mask} >> shift) != (std::uint64_t{1} << bits) - 1)
        throw EDecodeError(TDecodeFailure::NotValid, "a colour mask is not contiguous");
    return {mask, shift, bits};
}

// Repeats the channel's bits downward so that its full value becomes 255, as the window system
// widens 5- and 6-bit channels.
std::uint8_t ScaleTo8(std::uint32_t value, int bits) {
    if (bits == 0) return 0;
    if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
    std::uint32_t result = 0;
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        result |= shift >= 0 ? value << shift : value >> -shift;
    return static_cast<std::uint8_t>(result);
}

std::uint8_t Extract(std::uint32_t pixel, const TChannel& channel) {
    return ScaleTo8((pixel & channel.mask) >> channel.shift, channel.bits);
}

} // namespace

TBitmap ReadBmpRows(TByteSpan data, const TBmpLayout& layout, TPixelFormat format) {
    RequirePixelData(data, layout);
    TBitmap bitmap(static_cast<int>(layout.width), static_cast<int>(layout.height), format);
    bitmap.Palette() = layout.palette;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::size_t offset = FileRowOffset(layout, y);
        const std::size_t bytes = std::min<std::size_t>(bitmap.Stride(), data.size() - offset);
        std::memcpy(bitmap.Row(y).data(), data.data() + offset, bytes);
    }
    return bitmap;
}

TBitmap ConvertBmpBitFields(TByteSpan data, const TBmpLayout& layout) {
    const TChannel red = ChannelOf(layout.masks[0]);
    const TChannel green = ChannelOf(layout.masks[1]);
    const TChannel blue = ChannelOf(layout.masks[2]);
    RequirePixelData(data, layout);
    TBitmap bitmap(static_cast<int>(layout.width), static_cast<int>(layout.height),
                   TPixelFormat::pf24bit);
    const int bytesPerPixel = layout.bitCount / 8;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* source = data.data() + FileRowOffset(layout, y);
        std::uint8_t* target = bitmap.Row(y).data();
        for (int x = 0; x < bitmap.Width(); ++x, source += bytesPerPixel, target += 3) {
            const std::uint32_t pixel = bytesPerPixel == 2 ? LoadU16(source) : LoadU32(source);
            target[0] = Extract(pixel, blue);
            target[1] = Extract(pixel, green);
            target[2] = Extract(pixel, red);
        }
    }
    return bitmap;
}

} // namespace dotforge
