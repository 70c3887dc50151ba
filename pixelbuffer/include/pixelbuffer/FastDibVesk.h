#pragma once

#include "pixelbuffer/BigAllocator.h"
#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/DibColor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace dotforge {

// The 40-byte header of a device-independent bitmap, as the buffer describes itself.
struct TBitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

inline constexpr std::uint32_t BI_RGB = 0;

// 24-bit pixel buffer with rows stored top-down and a table of row addresses, so that the row
// renderers reach a pixel with one lookup and a three-byte access.
// Gives back pixel memory of a given size to the allocator it came from.
struct TSectionDeleter {
    std::size_t bytes = 0;
    void operator()(std::uint8_t* memory) const noexcept {
        TBigAllocator<std::uint8_t>().deallocate(memory, bytes);
    }
};

class TFastDIBVesk {
  public:
    struct THeader {
        TBitmapInfoHeader Info;
        std::array<std::uint32_t, 256> ColourTable{}; // stays zero: the buffer is never indexed
    };

    TFastDIBVesk() = default;
    virtual ~TFastDIBVesk() = default;
    TFastDIBVesk(const TFastDIBVesk&) = delete;
    TFastDIBVesk& operator=(const TFastDIBVesk&) = delete;

    void SetInfo(std::uint8_t* bits, int width, int height);
    void FillScanlines(std::uint8_t* bits);

    // Unchecked, like the renderers need them: callers keep Row and Column in range.
    TDibColor GetPixel(int row, int column) const {
        const std::uint8_t* p = scanlines_[row] + 3 * column;
        return {p[0], p[1], p[2]};
    }
    void SetPixel(int row, int column, TDibColor colour) {
        std::uint8_t* p = scanlines_[row] + 3 * column;
        p[0] = colour.b;
        p[1] = colour.g;
        p[2] = colour.r;
    }

    // A size of 0 or less (or one too large to allocate) leaves a buffer without pixels. The
    // pixels are not cleared: the size the buffer already has keeps them as they are.
    void SetSize(int width, int height);
    // Copies the bitmap converted to 24 bits; a null bitmap leaves the buffer empty, 0 x 0.
    void LoadFromHandle(const TBitmap* bitmap);
    // Plain copy of every pixel onto the target with the top-left corner at (x, y), clipped to
    // the target. A buffer that was never sized draws nothing.
    void Draw(TBitmap& target, int x, int y) const;

    int Width() const { return header_.Info.biWidth; }
    int Height() const { return height_; }
    int BytesPerLine() const { return bytesPerLine_; }
    std::uint8_t* Bits() const { return bits_; }
    const THeader& Header() const { return header_; }
    const std::vector<std::uint8_t*>& Scanlines() const { return scanlines_; }
    bool HasPixels() const { return bits_ != nullptr; }

  private:
    THeader header_;
    std::int32_t bytesPerLine_ = 0;
    std::int32_t height_ = 0;
    std::uint8_t* bits_ = nullptr;
    std::vector<std::uint8_t*> scanlines_;
    // Stands in for the bitmap section: owns the pixel memory that bits_ points into.
    std::unique_ptr<std::uint8_t[], TSectionDeleter> section_;
};

} // namespace dotforge
