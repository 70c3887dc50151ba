#pragma once

#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/FastDibVesk.h"

#include <emscripten/val.h>

#include <cstdint>
#include <vector>

namespace dotforge::web {

// A page's picture, { width, height, data } with data width*height grey values or width*height*4
// red, green, blue, alpha values, as the engine's bitmap; alpha is dropped, as the picture files'
// readers drop it. Raises EPageError naming `role` for anything else.
TBitmap BitmapFromPage(const emscripten::val& picture, const char* role);

// The bitmap as { width, height, data } with data a Uint8ClampedArray of red, green, blue, alpha
// (opaque), as ImageData holds it: `into` when it is one of the right length, else a new one.
emscripten::val PageImage(const TBitmap& bitmap,
                          const emscripten::val& into = emscripten::val::undefined());
// The engine's rows, likewise.
emscripten::val PageImage(const TFastDIBVesk& rows, const emscripten::val& into);

// Grey values as { width, height, data } with data a new Uint8Array of one value a pixel.
emscripten::val PageGrey(const std::vector<std::uint8_t>& values, int width, int height);

} // namespace dotforge::web
