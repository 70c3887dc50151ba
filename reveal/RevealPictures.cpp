/*
 * Turns a reveal's result into 24-bit bitmaps. Depth and confidence both go through GreyPicture,
 * while the overlay needs no result, just the picture and a pattern width.
 */
#include "reveal/Reveal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dotforge::reveal {
namespace {

// Expects width * height values stored row by row. Each value fills all three channels, so their
// order does not matter.
TBitmap GreyPicture(int width, int height, const std::vector<std::uint8_t>& values) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = bitmap.Row(y).data();
        const std::uint8_t* in = values.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, out += 3)
            out[0] = out[1] = out[2] = in[x];
    }
    return bitmap;
}

} // namespace

TBitmap DepthPicture(const TRevealResult& result) {
    return GreyPicture(result.width, result.height, result.depth);
}

TBitmap ConfidencePicture(const TRevealResult& result) {
    return GreyPicture(result.width, result.height, result.confidence);
}

TBitmap OverlayPicture(const TBitmap& picture, double patternWidth) {
    const int width = picture.Width();
    const int height = picture.Height();
    // Rounded to whole pixels, then clamped so that x + shift never starts below the row: 90.4
    // gives 90, a negative width gives 0. At shift == width the loop below does not run.
    const int shift = std::clamp(static_cast<int>(std::lround(patternWidth)), 0, width);
    TBitmap overlay(width, height, TPixelFormat::pf24bit);
    std::vector<TDibColor> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        picture.ColoursOfRow(y, row);
        std::uint8_t* out = overlay.Row(y).data();
        // Columns without a partner in the picture stay black.
        for (int x = 0; x + shift < width; ++x, out += 3) {
            const TDibColor a = row[x];
            const TDibColor b = row[x + shift];
            // Absolute, so 10 against 250 gives 240 either way round.
            out[0] = static_cast<std::uint8_t>(std::abs(a.b - b.b));
            out[1] = static_cast<std::uint8_t>(std::abs(a.g - b.g));
            out[2] = static_cast<std::uint8_t>(std::abs(a.r - b.r));
        }
    }
    return overlay;
}

} // namespace dotforge::reveal
