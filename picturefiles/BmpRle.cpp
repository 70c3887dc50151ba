// Run-length encoded BMP pixels (RLE8 and RLE4). Runs and deltas may point outside the picture
// in a hostile file; such pixels are dropped. Pixels the stream never reaches stay index 0, and
// a stream that stops early without its end-of-bitmap code leaves the rest that way too.

#include "BmpLayout.h"

#include <algorithm>

namespace dotforge {

namespace {

class TRleCanvas {
  public:
    TRleCanvas(TBitmap& bitmap, bool fourBit) : bitmap_(bitmap), fourBit_(fourBit) {}

    // The stream counts rows from the bottom.
    void Put(std::int64_t x, std::int64_t y, std::uint8_t index) {
        if (x >= bitmap_.Width() || y >= bitmap_.Height()) return;
        std::uint8_t* row = bitmap_.Row(bitmap_.Height() - 1 - static_cast<int>(y)).data();
        if (!fourBit_) {
            row[x] = index;
            return;
        }
        std::uint8_t& pair = row[x / 2];
        pair = x % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0F) | (index << 4))
                          : static_cast<std::uint8_t>((pair & 0xF0) | (index & 0x0F));
    }

    bool FourBit() const { return fourBit_; }
    bool Below(std::int64_t y) const { return y < bitmap_.Height(); }
    std::int64_t Width() const { return bitmap_.Width(); }

  private:
    TBitmap& bitmap_;
    bool fourBit_;
};

// In RLE4 a byte holds two pixels, the first in its high nibble; a run alternates the two.
std::uint8_t NibbleOrByte(std::uint8_t byte, std::int64_t i, bool fourBit) {
    if (!fourBit) return byte;
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

void PutRun(TRleCanvas& canvas, std::int64_t& x, std::int64_t y, int count, std::uint8_t value) {
    const std::int64_t visible = std::min<std::int64_t>(count, canvas.Width() - x);
    for (std::int64_t i = 0; i < visible; ++i)
        canvas.Put(x + i, y, NibbleOrByte(value, i, canvas.FourBit()));
    x += count;
}

// Absolute mode: count literal pixels, padded to a 16-bit boundary. False when the data ends.
bool PutLiterals(TRleCanvas& canvas, TByteSpan stream, std::size_t& pos, std::int64_t& x,
                 std::int64_t y, int count) {
    const std::size_t bytes = canvas.FourBit() ? (count + 1) / 2 : count;
    if (bytes > stream.size() - pos) return false;
    const std::int64_t visible = std::min<std::int64_t>(count, canvas.Width() - x);
    const bool fourBit = canvas.FourBit();
    for (std::int64_t i = 0; i < visible; ++i)
        canvas.Put(x + i, y, NibbleOrByte(stream[pos + (fourBit ? i / 2 : i)], i, fourBit));
    x += count;
    // The padding byte may be missing at the very end of the data.
    pos = std::min(stream.size(), pos + ((bytes + 1) & ~std::size_t{1}));
    return true;
}

void RunStream(TRleCanvas& canvas, TByteSpan stream) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::size_t pos = 0;
    while (stream.size() - pos >= 2 && canvas.Below(y)) {
        const std::uint8_t count = stream[pos];
        const std::uint8_t code = stream[pos + 1];
        pos += 2;
        if (count > 0) {
            PutRun(canvas, x, y, count, code);
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            return;
        } else if (code == 2) { // delta: right and up
            if (stream.size() - pos < 2) return;
            x += stream[pos];
            y += stream[pos + 1];
            pos += 2;
        } else if (!PutLiterals(canvas, stream, pos, x, y, code)) {
            return;
        }
    }
}

} // namespace

TBitmap DecodeBmpRle(TByteSpan data, const TBmpLayout& layout) {
    if (layout.pixelOffset > data.size())
        throw EDecodeError(TDecodeFailure::Truncated, "the file ends before its pixel data");
    const bool fourBit = layout.encoding == TBmpEncoding::Rle4;
    TBitmap bitmap(static_cast<int>(layout.width), static_cast<int>(layout.height),
                   fourBit ? TPixelFormat::pf4bit : TPixelFormat::pf8bit);
    bitmap.Palette() = layout.palette;
    TRleCanvas canvas(bitmap, fourBit);
    RunStream(canvas, data.subspan(layout.pixelOffset));
    return bitmap;
}

} // namespace dotforge
