/*
 * Converts between bitmaps and tightly packed colour rows, one way for the encoders and the other
 * way to get a grey depth bitmap.
 */
#include "RgbPixels.h"

namespace dotforge::animation {

std::vector<std::uint8_t> PackedRgb(const TBitmap& bitmap, bool alpha) {
    const int channels = alpha ? 4 : 3;
    const int width = bitmap.Width();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * bitmap.Height() * channels);
    std::uint8_t* at = out.data();
    // One row's colours, refilled for each y; its size sets how many pixels the inner loop writes.
    std::vector<TDibColor> colours(static_cast<std::size_t>(width));
    for (int y = 0; y < bitmap.Height(); ++y) {
        bitmap.ColoursOfRow(y, colours);
        for (const TDibColor& colour : colours) {
            at[0] = colour.r;
            at[1] = colour.g;
            at[2] = colour.b;
            if (alpha) at[3] = 255;
            at += channels;
        }
    }
    return out;
}

TBitmap DepthFromRgba(const std::uint8_t* rgba, int width, int height) {
    TBitmap depth(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = depth.Row(y).data();
        const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Adding 127 rounds to the nearest: green 200 at alpha 128 gives 25727 / 255 = 100,
            // and alpha 255 leaves green unchanged.
            const int value = (in[4 * x + 1] * in[4 * x + 3] + 127) / 255;
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = static_cast<std::uint8_t>(value);
        }
    }
    return depth;
}

} // namespace dotforge::animation
