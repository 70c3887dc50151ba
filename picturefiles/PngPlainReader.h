#pragma once

// Depth pictures are nearly always plain PNG files: 8-bit grey or RGB, not interlaced. Those are
// decoded here with libdeflate, which inflates three to four times as fast as zlib behind libpng;
// anything else, and any file that is not perfectly well formed, is left to libpng, so that its
// conversions, warnings and error messages stay the only ones.

#include "picturefiles/PictureCodecs.h"

#include <cstdint>
#include <optional>

namespace dotforge {

// The picture of a plain PNG file, or nothing when libpng should decode the file: also a plain
// file whose rows take more memory than libpng's row by row reading would. Throws only for a
// picture larger than the limits (where libpng's path would) and when out of memory.
std::optional<TBitmap> DecodePlainPng(TByteSpan data, const TPictureLimits& limits);

} // namespace dotforge
