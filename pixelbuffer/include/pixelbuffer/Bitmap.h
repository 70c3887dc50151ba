#pragma once

#include "pixelbuffer/BigAllocator.h"
#include "pixelbuffer/DibColor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace dotforge {

// The pixel formats a picture file or the window system can hand us.
enum class TPixelFormat : std::uint8_t {
    pf1bit,  // colour table, 8 pixels a byte, leftmost pixel in the high bit
    pf4bit,  // colour table, 2 pixels a byte, leftmost pixel in the high nibble
    pf8bit,  // colour table, 1 pixel a byte
    pf15bit, // 16-bit little-endian x-r5-g5-b5
    pf16bit, // 16-bit little-endian r5-g6-b5
    pf24bit, // b, g, r
    pf32bit, // b, g, r, unused
};

int BitsPerPixel(TPixelFormat format);
bool IsIndexed(TPixelFormat format);

// Stride of one row in bytes, rounded up to 4 bytes; 0 when the width is 0 or less.
std::int64_t BitmapStride(std::int64_t width, TPixelFormat format);

// Pixel memory that comes zeroed: the big blocks from the system, the small ones cleared here. An
// element made without a value keeps that zero, so that a new bitmap's memory is not cleared a
// second time before its pixels are written.
template <class T>
struct TZeroedPixelAllocator : TBigAllocator<T> {
    template <class U>
    struct rebind {
        using other = TZeroedPixelAllocator<U>;
    };

    TZeroedPixelAllocator() = default;
    template <class U>
    explicit TZeroedPixelAllocator(const TZeroedPixelAllocator<U>&) {}

    T* allocate(std::size_t count) {
        T* memory = TBigAllocator<T>::allocate(count);
        if (count * sizeof(T) < TBigAllocator<T>::kBigFrom)
            std::memset(static_cast<void*>(memory), 0, count * sizeof(T));
        return memory;
    }

    // Only for elements of a block just allocated: a vector that shrank and grew again would
    // keep old values here.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// Bitmaps larger than this are refused before anything is allocated.
inline constexpr std::int64_t kMaxBitmapBytes = std::int64_t{1} << 32;

// An in-memory device bitmap: rows stored top-down, each padded to 4 bytes, with a colour table
// for the indexed formats. It is what pictures hold and what the pixel buffer copies in from and
// draws onto.
class TBitmap {
  public:
    TBitmap() = default;
    // Zero-filled. Throws std::length_error when the size is negative or beyond kMaxBitmapBytes.
    TBitmap(int width, int height, TPixelFormat format);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TPixelFormat Format() const { return format_; }
    int Stride() const { return stride_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    std::span<std::uint8_t> Row(int y);
    std::span<const std::uint8_t> Row(int y) const;

    // Colour table of the indexed formats (at most 256 entries); missing entries read as black.
    std::vector<TDibColor>& Palette() { return palette_; }
    const std::vector<TDibColor>& Palette() const { return palette_; }

    // The pixel at column x of row y as 24-bit colour, converted from whatever format is stored.
    TDibColor GetColor(int x, int y) const;
    // Row y as GetColor gives each of its pixels, Width() of them: for copies of whole pictures,
    // which would otherwise convert pixel by pixel (grey files load as 8-bit pictures).
    void ColoursOfRow(int y, std::span<TDibColor> out) const;
    // Stores a 24-bit colour in the bitmap's own format; indexed formats take the nearest entry
    // of the colour table.
    void SetColor(int x, int y, TDibColor colour);

  private:
    std::uint32_t ReadRaw(int x, int y) const;
    void WriteRaw(int x, int y, std::uint32_t value);
    std::uint8_t NearestPaletteIndex(TDibColor colour) const;

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    TPixelFormat format_ = TPixelFormat::pf24bit;
    // Sized once, from empty, in the constructor.
    std::vector<std::uint8_t, TZeroedPixelAllocator<std::uint8_t>> bits_;
    std::vector<TDibColor> palette_;
};

// An 8-bit picture over a grey colour table (entry v is grey v), zero-filled: how grey picture
// files load, and how the engine takes grey values from any front end.
TBitmap GreyBitmap(int width, int height);

} // namespace dotforge
