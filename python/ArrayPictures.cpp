// numpy arrays to and from the engine's bitmaps. Bitmaps store blue, green, red; arrays hold red,
// green, blue as every Python imaging library does.

#include "ArrayPictures.h"

#include "picturefiles/PictureCodecs.h"

#include <cstring>
#include <string>
#include <vector>

namespace dotforge::python {
namespace {

// Written as Python shows a tuple, with the comma that a single dimension needs: (5,) but (4, 6).
std::string Shape(const py::array& array) {
    std::string text = "(";
    for (py::ssize_t i = 0; i < array.ndim(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(array.shape(i));
    return text + (array.ndim() == 1 ? ",)" : ")");
}

// Takes whatever numpy can make an array of, but never converts the element type: a nested list of
// ints becomes an array of wider integers and is refused by the dtype test.
py::array CheckedArray(py::handle object, const char* role) {
    const py::array array = py::array::ensure(object);
    if (!array) {
        PyErr_Clear();
        throw py::value_error(std::string(role) + " is not an array");
    }
    if (!array.dtype().is(py::dtype::of<std::uint8_t>()))
        throw py::value_error(std::string(role) + " has dtype " +
                              py::str(array.dtype()).cast<std::string>() +
                              "; it must be uint8 (0..255)");
    // Only the number of dimensions decides: a (4, 3) array is a grey picture three pixels wide,
    // not a row of colours.
    const bool grey = array.ndim() == 2;
    const bool colour = array.ndim() == 3 && array.shape(2) == 3;
    if (!grey && !colour)
        throw py::value_error(std::string(role) + " has shape " + Shape(array) +
                              "; it must be (height, width) or (height, width, 3)");
    if (array.shape(0) == 0 || array.shape(1) == 0)
        throw py::value_error(std::string(role) + " is empty: shape " + Shape(array));
    // numpy's shape has the rows first, so the width is shape(1).
    CheckPictureSize(array.shape(1), array.shape(0), role);
    return array;
}

// Red and blue change places; the same both ways. Each pixel is moved as one four-byte word
// whose fourth byte belongs to the next pixel and is written again with it, so the last pixel
// goes byte by byte. About twice as fast as three byte moves, which matters next to the engine's
// few nanoseconds a pixel.
void SwapRedBlue(const std::uint8_t* from, std::uint8_t* to, int pixels) {
    int x = 0;
    for (; x + 1 < pixels; ++x, from += 3, to += 3) {
        std::uint32_t word;
        std::memcpy(&word, from, 4);
        // On a little-endian machine the bytes R G B N load as 0xNNBBGGRR; swapped they are
        // 0xRRGGBBNN, shifted 0x00RRGGBB, stored as B G R 0. The next pixel overwrites that 0, so
        // the two buffers must not overlap: in place it would destroy a red not yet read.
        word = __builtin_bswap32(word) >> 8;
        std::memcpy(to, &word, 4);
    }
    if (x < pixels) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
    }
}

// Grey levels to three equal channels, four bytes at a time as SwapRedBlue does.
void SpreadGrey(const std::uint8_t* from, std::uint8_t* to, int pixels) {
    int x = 0;
    for (; x + 1 < pixels; ++x, to += 3) {
        // The product repeats the level in the three low bytes: 0x7f gives 0x007f7f7f.
        const std::uint32_t word = from[x] * 0x010101u;
        std::memcpy(to, &word, 4);
    }
    if (x < pixels) to[0] = to[1] = to[2] = from[x];
}

// Strides are in bytes. The row stride is not asked about, since each row is copied on its own:
// padded or upside-down rows still pass, while every second column of a grey array (stride 2) does
// not.
bool RowsContiguous(const py::array& array) {
    const py::ssize_t channels = array.ndim() == 3 ? 3 : 1;
    return array.strides(1) == channels && (channels == 1 || array.strides(2) == 1);
}

void CopyRows(const py::array& array, TBitmap& bitmap) {
    const auto* data = static_cast<const std::uint8_t*>(array.data());
    if (RowsContiguous(array)) {
        for (int y = 0; y < bitmap.Height(); ++y) {
            // The stride is signed: in a vertically flipped view it is negative and data points at
            // the row shown first.
            const std::uint8_t* row = data + y * array.strides(0);
            if (array.ndim() == 3)
                SwapRedBlue(row, bitmap.Row(y).data(), bitmap.Width());
            else
                SpreadGrey(row, bitmap.Row(y).data(), bitmap.Width());
        }
        return;
    }
    const py::ssize_t rowStride = array.strides(0);
    const py::ssize_t pixelStride = array.strides(1);
    const bool grey = array.ndim() == 2;
    // With a stride of 0 the three reads below all take the same grey byte; in colour, offset 2 is
    // blue, which the bitmap stores first.
    const py::ssize_t channelStride = grey ? 0 : array.strides(2);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* pixel = data + y * rowStride;
        std::uint8_t* out = bitmap.Row(y).data();
        for (int x = 0; x < bitmap.Width(); ++x, pixel += pixelStride, out += 3) {
            out[0] = pixel[2 * channelStride];
            out[1] = pixel[channelStride];
            out[2] = pixel[0];
        }
    }
}

} // namespace

void CheckPictureSize(std::int64_t width, std::int64_t height, const char* role) {
    const TPictureLimits limits;
    // The sides are held to maxSide before they are multiplied, so the product is never formed
    // from unbounded values.
    if (width >= 1 && height >= 1 && width <= limits.maxSide && height <= limits.maxSide &&
        width * height <= limits.maxPixels)
        return;
    throw py::value_error(std::string(role) + " of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels: each side must be 1.." +
                          std::to_string(limits.maxSide) + " and the whole at most " +
                          std::to_string(limits.maxPixels) + " pixels");
}

// The pixels are copied, so later changes to the array do not reach the bitmap.
TBitmap BitmapFromArray(py::handle object, const char* role) {
    const py::array array = CheckedArray(object, role);
    TBitmap bitmap(static_cast<int>(array.shape(1)), static_cast<int>(array.shape(0)),
                   TPixelFormat::pf24bit);
    CopyRows(array, bitmap);
    return bitmap;
}

py::array_t<std::uint8_t> ArrayFromBitmap(const TBitmap& bitmap) {
    py::array_t<std::uint8_t> array({bitmap.Height(), bitmap.Width(), 3});
    std::uint8_t* out = array.mutable_data();
    // Python objects are touched only before this: the loop works on the bitmap and the raw
    // pointer. Being declared after the array, the release ends first, so the lock is held again
    // if an exception destroys the array.
    const py::gil_scoped_release release;
    // One row's buffer, used again for each row that needs converting.
    std::vector<TDibColor> colours(static_cast<std::size_t>(bitmap.Width()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        if (bitmap.Format() == TPixelFormat::pf24bit) {
            SwapRedBlue(bitmap.Row(y).data(), out, bitmap.Width());
            // The new array has no padding between rows, so out simply runs on.
            out += 3 * bitmap.Width();
            continue;
        }
        bitmap.ColoursOfRow(y, colours);
        for (const TDibColor& colour : colours) {
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out += 3;
        }
    }
    return array;
}

// Green stands for all three channels, which are equal in a grey picture; in a coloured one this
// would give the green channel, not a brightness.
py::array_t<std::uint8_t> GreyArrayFromBitmap(const TBitmap& bitmap) {
    py::array_t<std::uint8_t> array({bitmap.Height(), bitmap.Width()});
    std::uint8_t* out = array.mutable_data();
    std::vector<TDibColor> colours(static_cast<std::size_t>(bitmap.Width()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        bitmap.ColoursOfRow(y, colours);
        for (const TDibColor& colour : colours)
            *out++ = colour.g;
    }
    return array;
}

} // namespace dotforge::python
