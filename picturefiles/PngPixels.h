#pragma once

// The smallest exact PNG form of a picture, and its rows packed in that form.

#include "pixelbuffer/Bitmap.h"

#include <cstdint>
#include <vector>

namespace dotforge {

enum class TPngColourForm : std::uint8_t {
    BlackWhite, // 1-bit grey: random dots
    Grey,       // 8-bit grey: R = G = B everywhere
    Palette,    // at most 256 colours, 1, 2, 4 or 8 bits an index
    Rgb,        // 8 bits a channel
};

struct TPngPixelForm {
    TPngColourForm colours = TPngColourForm::Rgb;
    int bitDepth = 8;
    // Palette only, sorted, so that the file does not depend on how the rows were shared out.
    std::vector<TDibColor> palette;

    std::size_t RowBytes(int width) const;
    // The distance the PNG filters look back: one pixel, or one byte when pixels are smaller.
    int FilterDistance() const { return colours == TPngColourForm::Rgb ? 3 : 1; }
};

// Scans the picture on up to `threads` threads.
TPngPixelForm PngPixelFormOf(const TBitmap& bitmap, unsigned threads);

// Packs rows into a form; one per thread.
class TPngRowPacker {
  public:
    TPngRowPacker(const TBitmap& bitmap, const TPngPixelForm& form);
    // Writes form.RowBytes(width) bytes.
    void Pack(int y, std::uint8_t* out);

  private:
    void PackSamples(const std::uint8_t* samples, std::uint8_t* out) const;

    const TBitmap& bitmap_;
    const TPngPixelForm& form_;
    std::vector<std::uint8_t> bgr_;
    std::vector<std::uint32_t> slots_;  // the palette's colours, by hash
    std::vector<std::uint8_t> indices_; // each slot's palette index
};

} // namespace dotforge
