#include "pixelbuffer/FastDibVesk.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace dotforge {

namespace {

// A colour table entry as the buffer stores a pixel, and one byte more, so that a pixel is one
// four-byte copy whose last byte the next pixel overwrites.
struct TStoredPixel {
    std::uint8_t bytes[4];
};

// Grey depth files load as 8-bit pictures, and depth pictures are copied on every run.
void CopyIndexedRows(const TBitmap& bitmap, const std::vector<std::uint8_t*>& scanlines) {
    std::array<TStoredPixel, 256> table{};
    const std::vector<TDibColor>& palette = bitmap.Palette();
    for (std::size_t i = 0; i < std::min(palette.size(), table.size()); ++i)
        table[i] = {{palette[i].b, palette[i].g, palette[i].r, 0}};
    const auto width = static_cast<std::size_t>(bitmap.Width());
    for (std::size_t y = 0; y < scanlines.size(); ++y) {
        const std::uint8_t* in = bitmap.Row(static_cast<int>(y)).data();
        std::uint8_t* out = scanlines[y];
        for (std::size_t x = 0; x + 1 < width; ++x, out += 3)
            std::memcpy(out, table[in[x]].bytes, 4);
        std::memcpy(out, table[in[width - 1]].bytes, 3);
    }
}

} // namespace

void TFastDIBVesk::SetSize(int width, int height) {
    // The pixels are left as they are anyway; a new block of memory would cost a page fault
    // per page when it is first written.
    if (section_ && width == width_ && height == height_) return;
    section_.reset();
    scanlines_.clear();
    width_ = width;
    height_ = static_cast<std::int32_t>(std::abs(static_cast<std::int64_t>(height)));
    // Checked on the exact 64-bit sizes: the 32-bit stride of a very wide row would wrap.
    const std::int64_t stride = (24 * static_cast<std::int64_t>(width) + 31) / 32 * 4;
    const std::int64_t bytes = stride * height_;
    const bool fits = width > 0 && height > 0 &&
                      stride <= std::numeric_limits<std::int32_t>::max() &&
                      bytes <= kMaxBitmapBytes;
    if (!fits) return; // like a refused section: no addressable pixels, no row table
    const auto size = static_cast<std::size_t>(bytes);
    section_ = std::unique_ptr<std::uint8_t[], TSectionDeleter>(
        TBigAllocator<std::uint8_t>::TryAllocate(size), TSectionDeleter{size});
    if (!section_) return;
    scanlines_.resize(static_cast<std::size_t>(height_));
    for (std::int32_t y = 0; y < height_; ++y)
        scanlines_[y] = section_.get() + static_cast<std::ptrdiff_t>(y) * stride;
}

void TFastDIBVesk::LoadFromHandle(const TBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->Empty()) {
        SetSize(0, 0);
        return;
    }
    SetSize(bitmap->Width(), bitmap->Height());
    if (!HasPixels()) return;
    if (bitmap->Format() == TPixelFormat::pf24bit) {
        for (int y = 0; y < height_; ++y)
            std::memcpy(scanlines_[y], bitmap->Row(y).data(),
                        3 * static_cast<std::size_t>(Width()));
        return;
    }
    if (bitmap->Format() == TPixelFormat::pf8bit) {
        CopyIndexedRows(*bitmap, scanlines_);
        return;
    }
    std::vector<TDibColor> colours(static_cast<std::size_t>(Width()));
    for (int y = 0; y < height_; ++y) {
        bitmap->ColoursOfRow(y, colours);
        for (int x = 0; x < Width(); ++x)
            SetPixel(y, x, colours[static_cast<std::size_t>(x)]);
    }
}

void TFastDIBVesk::Draw(TBitmap& target, int x, int y) const {
    if (!HasPixels()) return;
    const int left = std::max(0, -x);
    const int top = std::max(0, -y);
    const int right = std::min(Width(), target.Width() - x);
    const int bottom = std::min(height_, target.Height() - y);
    for (int row = top; row < bottom; ++row) {
        if (target.Format() == TPixelFormat::pf24bit) {
            if (right > left)
                std::memcpy(target.Row(y + row).data() + 3 * static_cast<std::ptrdiff_t>(x + left),
                            scanlines_[row] + 3 * left, 3 * static_cast<std::size_t>(right - left));
            continue;
        }
        for (int column = left; column < right; ++column)
            target.SetColor(x + column, y + row, GetPixel(row, column));
    }
}

} // namespace dotforge
