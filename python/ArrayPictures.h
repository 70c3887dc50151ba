#pragma once

#include "pixelbuffer/Bitmap.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

namespace dotforge::python {

namespace py = pybind11;

// The largest pictures the module takes and makes: those a picture file may hold.
void CheckPictureSize(std::int64_t width, std::int64_t height, const char* role);

// A 2-D uint8 array (grey) or an H x W x 3 uint8 array (red, green, blue) as a pf24bit bitmap,
// the form the picture files give the engine, so that an array and the same pixels read from a
// file render alike. Any strides are read; anything else raises ValueError naming the role.
TBitmap BitmapFromArray(py::handle array, const char* role);

// H x W x 3 uint8, red, green, blue, in a new C-contiguous array; any format is converted.
py::array_t<std::uint8_t> ArrayFromBitmap(const TBitmap& bitmap);

// H x W uint8 from a grey pf24bit bitmap.
py::array_t<std::uint8_t> GreyArrayFromBitmap(const TBitmap& bitmap);

} // namespace dotforge::python
