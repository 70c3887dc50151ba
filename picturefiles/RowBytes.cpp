/*
 * Packs one bitmap row into 8-bit triples, reading 24-bit rows straight from memory and other
 * formats through GetColor.
 */
#include "RowBytes.h"

#include <cstring>

namespace dotforge {

void StoreRowBytes(const TBitmap& bitmap, int y, TChannelOrder order, std::uint8_t* out) {
    const bool bgr = order == TChannelOrder::Bgr;
    // Every stereogram we render is pf24bit, so that case skips GetColor's per-pixel conversion.
    if (bitmap.Format() == TPixelFormat::pf24bit) {
        const std::uint8_t* in = bitmap.Row(y).data();
        if (bgr) {
            std::memcpy(out, in, static_cast<std::size_t>(bitmap.Width()) * 3);
            return;
        }
        // Rows in memory hold blue first, so Rgb swaps the outer bytes: stored 10, 20, 30 comes
        // out as 30, 20, 10.
        for (int x = 0; x < bitmap.Width(); ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        return;
    }
    for (int x = 0; x < bitmap.Width(); ++x, out += 3) {
        const TDibColor colour = bitmap.GetColor(x, y);
        out[0] = bgr ? colour.b : colour.r;
        out[1] = colour.g;
        out[2] = bgr ? colour.r : colour.b;
    }
}

} // namespace dotforge
