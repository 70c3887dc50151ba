/*
 * Stores pixels in several bit layouts and converts them to and from 24-bit colour. The
 * constructor checks the size and allocates the rows, and the other methods find a pixel's bytes
 * through Row. ReadRaw and WriteRaw handle only the byte layout; GetColor and SetColor put the
 * colour conversion on top, through the palette for indexed formats. Coordinates are not checked,
 * so callers keep them inside the bitmap. An indexed bitmap needs its palette filled before
 * colours are read or written.
 */
#include "pixelbuffer/Bitmap.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace dotforge {

int BitsPerPixel(TPixelFormat format) {
    switch (format) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit:
        return 16;
    case TPixelFormat::pf24bit:
        return 24;
    case TPixelFormat::pf32bit:
        return 32;
    }
    return 24;
}

bool IsIndexed(TPixelFormat format) {
    return BitsPerPixel(format) <= 8;
}

std::int64_t BitmapStride(std::int64_t width, TPixelFormat format) {
    if (width <= 0) return 0;
    // Rounds the bits up to whole 32-bit words, then counts bytes: 5 pixels of pf24bit are 120
    // bits, (120 + 31) / 32 = 4 words, so 16 bytes, the last one padding.
    return (width * BitsPerPixel(format) + 31) / 32 * 4;
}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format) {
    if (width < 0 || height < 0) throw std::length_error("Bitmap size is negative");
    const std::int64_t stride = BitmapStride(width, format);
    // The stride is tested first, so the product is only formed from two values within int range
    // and cannot overflow 64 bits. The same test makes the narrowing to int below lossless.
    if (stride > std::numeric_limits<int>::max() || stride * height > kMaxBitmapBytes)
        throw std::length_error("Bitmap is too large");
    // If one side is zero, both stay zero: a 0 x 50 request gives a 0 x 0 bitmap with no memory,
    // though it keeps its format.
    if (width == 0 || height == 0) return;
    width_ = width;
    height_ = height;
    stride_ = static_cast<int>(stride);
    // Growing without a fill value leaves the bytes as the allocator hands them over, already
    // zero.
    bits_.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
}

TBitmap GreyBitmap(int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf8bit);
    // The full table is built even for an empty bitmap. As entry v is grey v, SetColor with a pure
    // grey finds distance 0 and stores that grey level itself.
    bitmap.Palette().resize(256);
    for (int level = 0; level < 256; ++level) {
        const auto v = static_cast<std::uint8_t>(level);
        bitmap.Palette()[static_cast<std::size_t>(level)] = TDibColor{v, v, v};
    }
    return bitmap;
}

std::span<std::uint8_t> TBitmap::Row(int y) {
    // The span covers the whole stride, padding included, so its length can exceed the bytes that
    // hold pixels.
    return {bits_.data() + static_cast<std::size_t>(y) * stride_,
            static_cast<std::size_t>(stride_)};
}

std::span<const std::uint8_t> TBitmap::Row(int y) const {
    return {bits_.data() + static_cast<std::size_t>(y) * stride_,
            static_cast<std::size_t>(stride_)};
}

// Returns a palette index for indexed formats, otherwise the stored bytes joined with the lowest
// address in the low bits. The fourth byte of pf32bit is left out.
std::uint32_t TBitmap::ReadRaw(int x, int y) const {
    const std::uint8_t* row = Row(y).data();
    switch (format_) {
    case TPixelFormat::pf1bit:
        // For x = 10 this takes byte 1 and shifts by 7 - 2 = 5, as the leftmost pixel sits in bit
        // 7.
        return (row[x / 8] >> (7 - x % 8)) & 1u;
    case TPixelFormat::pf4bit:
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu;
    case TPixelFormat::pf8bit:
        return row[x];
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit:
        return row[2 * x] | (row[2 * x + 1] << 8);
    case TPixelFormat::pf24bit:
        return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
    case TPixelFormat::pf32bit:
        return row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16);
    }
    return 0;
}

// Counterpart of ReadRaw. Below 8 bits a pixel shares its byte with neighbours, so the byte is
// read, changed and written back; threads writing neighbouring pixels at once could lose each
// other's changes.
void TBitmap::WriteRaw(int x, int y, std::uint32_t value) {
    std::uint8_t* row = Row(y).data();
    switch (format_) {
    case TPixelFormat::pf1bit: {
        const auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
        row[x / 8] =
            static_cast<std::uint8_t>((value & 1u) ? (row[x / 8] | bit) : (row[x / 8] & ~bit));
        return;
    }
    case TPixelFormat::pf4bit: {
        const int shift = x % 2 == 0 ? 4 : 0;
        // Clears only this pixel's nibble before putting the new one in: writing 5 at x = 2 over
        // 0xAB gives 0x5B.
        row[x / 2] =
            static_cast<std::uint8_t>((row[x / 2] & ~(0xF << shift)) | ((value & 0xF) << shift));
        return;
    }
    case TPixelFormat::pf8bit:
        row[x] = static_cast<std::uint8_t>(value);
        return;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit:
        row[2 * x] = static_cast<std::uint8_t>(value);
        row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        return;
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit: {
        const int bytes = format_ == TPixelFormat::pf24bit ? 3 : 4;
        // Writes from the low byte up, so blue lands first. SetColor passes nothing above bit 23,
        // which makes the fourth byte of pf32bit 0.
        for (int i = 0; i < bytes; ++i)
            row[bytes * x + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return;
    }
    }
}

namespace {

// Widens an n-bit channel to 8 bits the way the window system does: the top bits repeat into
// the low ones, so full intensity stays 255.
std::uint8_t Expand(std::uint32_t value, int bits) {
    // With 5 bits, 16 becomes 128 | 4 = 132 and 31 becomes 248 | 7 = 255. One repeat fills the low
    // bits only for channels of at least 4 bits.
    const std::uint32_t v = value << (8 - bits);
    return static_cast<std::uint8_t>(v | (v >> bits));
}

} // namespace

TDibColor TBitmap::GetColor(int x, int y) const {
    const std::uint32_t raw = ReadRaw(x, y);
    switch (format_) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
        return raw < palette_.size() ? palette_[raw] : TDibColor{};
    case TPixelFormat::pf15bit:
        // Blue is in the lowest bits, and the top bit is ignored: 0x7C00 and 0xFC00 both read as
        // full red.
        return {Expand(raw & 0x1F, 5), Expand((raw >> 5) & 0x1F, 5), Expand((raw >> 10) & 0x1F, 5)};
    case TPixelFormat::pf16bit:
        return {Expand(raw & 0x1F, 5), Expand((raw >> 5) & 0x3F, 6), Expand((raw >> 11) & 0x1F, 5)};
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit:
        return {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
                static_cast<std::uint8_t>(raw >> 16)};
    }
    return {};
}

void TBitmap::ColoursOfRow(int y, std::span<TDibColor> out) const {
    const std::uint8_t* row = Row(y).data();
    // A shorter span receives only the pixels that fit; in a longer one the entries past the width
    // keep their values.
    const std::size_t width = std::min(out.size(), static_cast<std::size_t>(width_));
    // The two direct paths skip the format switch for each pixel. They must give the same colours
    // as GetColor, missing palette entries included.
    if (format_ == TPixelFormat::pf24bit) {
        for (std::size_t x = 0; x < width; ++x, row += 3)
            out[x] = TDibColor{row[0], row[1], row[2]};
        return;
    }
    if (format_ == TPixelFormat::pf8bit) {
        for (std::size_t x = 0; x < width; ++x)
            out[x] = row[x] < palette_.size() ? palette_[row[x]] : TDibColor{};
        return;
    }
    for (std::size_t x = 0; x < width; ++x)
        out[x] = GetColor(static_cast<int>(x), y);
}

// Linear search by squared distance, at most 3 * 255 * 255 = 195075, well within int. On a tie the
// lower index wins, and an empty palette gives 0.
std::uint8_t TBitmap::NearestPaletteIndex(TDibColor colour) const {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    // Entries beyond what the format can address are not considered: with 256 entries in a pf4bit
    // bitmap only the first 16 count, since WriteRaw would cut a larger index to its low nibble.
    const std::size_t count = std::min<std::size_t>(palette_.size(), 1u << BitsPerPixel(format_));
    for (std::size_t i = 0; i < count; ++i) {
        const int db = palette_[i].b - colour.b;
        const int dg = palette_[i].g - colour.g;
        const int dr = palette_[i].r - colour.r;
        const int distance = db * db + dg * dg + dr * dr;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

void TBitmap::SetColor(int x, int y, TDibColor c) {
    switch (format_) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
        WriteRaw(x, y, NearestPaletteIndex(c));
        return;
    case TPixelFormat::pf15bit:
        WriteRaw(x, y, (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        return;
    case TPixelFormat::pf16bit:
        // Low bits are dropped, not rounded. Red 255, green 128, blue 0 packs to 0xF800 | 0x0400 =
        // 0xFC00, and GetColor reads green back as 130.
        WriteRaw(x, y, (c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
        return;
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit:
        WriteRaw(x, y, c.b | c.g << 8 | c.r << 16);
        return;
    }
}

} // namespace dotforge
