#pragma once

#include "pixelbuffer/BigAllocator.h"
#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/DibColor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace dotforge {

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
    TFastDIBVesk() = default;
    virtual ~TFastDIBVesk() = default;
    TFastDIBVesk(const TFastDIBVesk&) = delete;
    TFastDIBVesk& operator=(const TFastDIBVesk&) = delete;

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

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t*>& Scanlines() const { return scanlines_; }
    bool HasPixels() const { return section_ != nullptr; }

  private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint8_t*> scanlines_;
    // Stands in for the bitmap section: owns the pixel memory the scanlines point into.
    std::unique_ptr<std::uint8_t[], TSectionDeleter> section_;
};

} // namespace dotforge
