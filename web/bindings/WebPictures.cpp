// Pictures between the page's typed arrays and the engine's bitmaps (blue, green, red).

#include "WebPictures.h"

#include "WebKeywords.h"
#include "picturefiles/PictureCodecs.h"

#include <cstring>
#include <string>

namespace dotforge::web {
namespace {

using emscripten::typed_memory_view;
using emscripten::val;

// Reads one side of the page's picture as an int from 1 to maxSide. A missing property arrives as
// undefined and fails as a TypeError, as do "12", 1.5 and NaN.
int Side(const val& picture, const char* side, const char* role) {
    const val value = picture[side];
    if (!value.isNumber() || !val::global("Number").call<bool>("isInteger", value))
        throw EPageError("TypeError", std::string(role) + "." + side + " is not a whole number");
    // The range is tested on the double, before the cast: 1e300 passes isInteger, but casting it
    // to int would be undefined.
    const double number = value.as<double>();
    const TPictureLimits limits;
    if (number < 1 || number > static_cast<double>(limits.maxSide))
        throw EPageError("RangeError", std::string(role) + "." + side + " must be 1.." +
                                           std::to_string(limits.maxSide));
    return static_cast<int>(number);
}

// Where pictures pass between the page's arrays and the bitmaps: kept from call to call, so that
// a picture of the same size as the last touches no new memory. Only the worker's own thread
// calls in here.
std::vector<std::uint8_t>& Scratch() {
    // Every caller gets this same vector, so its contents last only until the next caller resizes
    // or fills it. Finish with it, or copy out of it, before calling anything else here that uses
    // it.
    static std::vector<std::uint8_t> scratch;
    return scratch;
}

// Grey values as grey picture files load (GreyBitmap): a third of the memory of a colour bitmap,
// and the engine reads it the same.
TBitmap GreyFromPage(const val& data, int width, int height) {
    TBitmap bitmap = GreyBitmap(width, height);
    const auto rowBytes = static_cast<std::size_t>(width);
    if (bitmap.Stride() == width) {
        // Rows without padding: the values go in as they are, in one copy.
        val(typed_memory_view(rowBytes * static_cast<std::size_t>(height), bitmap.Row(0).data()))
            .call<void>("set", data);
        return bitmap;
    }
    // Padded rows cannot take the values in one piece, so they cross from JavaScript once into the
    // scratch and are then copied row by row. At width 5, row 2 starts at value 10, wherever the
    // bitmap keeps that row.
    std::vector<std::uint8_t>& values = Scratch();
    values.resize(rowBytes * static_cast<std::size_t>(height));
    // The view is made after the resize, as it points at the vector's present memory. JavaScript's
    // set throws when the source is longer than the view; BitmapFromPage has already matched the
    // lengths.
    val(typed_memory_view(values.size(), values.data())).call<void>("set", data);
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap.Row(y).data(), values.data() + rowBytes * static_cast<std::size_t>(y),
                    rowBytes);
    return bitmap;
}

// Four values a pixel come in and three go out, in reverse order: 10, 20, 30, 255 is stored as 30,
// 20, 10.
TBitmap ColourFromPage(const val& data, int width, int height) {
    std::vector<std::uint8_t>& values = Scratch();
    values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    val(typed_memory_view(values.size(), values.data())).call<void>("set", data);
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    const std::uint8_t* from = values.data();
    for (int y = 0; y < height; ++y) {
        // Asked anew for each row, so that padding between the bitmap's rows is skipped; the
        // source has none and runs straight on.
        std::uint8_t* out = bitmap.Row(y).data();
        for (int x = 0; x < width; ++x, out += 3, from += 4) {
            out[0] = from[2];
            out[1] = from[1];
            out[2] = from[0];
        }
    }
    return bitmap;
}

} // namespace

// Checks from the outside in: the object, its sides, their product, the array's type and last its
// length. The copying functions rely on all of this and check nothing themselves. The null test is
// needed because typeof null is also "object".
TBitmap BitmapFromPage(const val& picture, const char* role) {
    if (picture.typeOf().as<std::string>() != "object" || picture.isNull())
        throw EPageError("TypeError",
                         std::string(role) + " is not a picture ({ width, height, data })");
    const int width = Side(picture, "width", role);
    const int height = Side(picture, "height", role);
    const TPictureLimits limits;
    // Multiplied in 64 bits: two sides of 100000 make 10000000000 pixels, which would overflow an
    // int before the limit could refuse it.
    const std::int64_t pixels = std::int64_t{width} * height;
    if (pixels > limits.maxPixels)
        throw EPageError("RangeError", std::string(role) + " of " + std::to_string(width) + " x " +
                                           std::to_string(height) + " pixels: at most " +
                                           std::to_string(limits.maxPixels) + " pixels in all");
    const val data = picture["data"];
    // Plain arrays and other typed arrays are refused here, since set would accept them and
    // convert their values to bytes without a word.
    const bool bytes = data.instanceof (val::global("Uint8Array")) || data.instanceof
        (val::global("Uint8ClampedArray"));
    if (!bytes)
        throw EPageError("TypeError",
                         std::string(role) + ".data is not a Uint8Array or Uint8ClampedArray");
    const double length = data["length"].as<double>();
    // The length alone tells the two layouts apart: for 4 x 3 pixels, 12 values are grey and 48
    // are RGBA. With at least one pixel the two can never be equal.
    const bool grey = length == static_cast<double>(pixels);
    if (!grey && length != static_cast<double>(pixels) * 4)
        throw EPageError("RangeError", std::string(role) + ".data holds " +
                                           std::to_string(static_cast<long long>(length)) +
                                           " values; a " + std::to_string(width) + " x " +
                                           std::to_string(height) + " picture takes " +
                                           std::to_string(pixels) + " (grey) or " +
                                           std::to_string(pixels * 4) + " (RGBA)");
    return grey ? GreyFromPage(data, width, height) : ColourFromPage(data, width, height);
}

namespace {

// Blue, green, red rows into red, green, blue, alpha (opaque).
template <class RowOf>
void RgbaOfRows(int width, int height, RowOf rowOf, std::uint8_t* out) {
    // rowOf gives the start of row y, with at least three bytes a pixel to read; out must have
    // room for width * height * 4 bytes and is filled without gaps.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rowOf(y);
        // A pixel a store: red, green, blue, alpha in memory order (WebAssembly is
        // little-endian).
        for (int x = 0; x < width; ++x, in += 3, out += 4) {
            // For the bytes 30, 20, 10 the pixel is 0xff1e140a, which lies in memory as 10, 20,
            // 30, 255.
            const std::uint32_t pixel = in[2] | (in[1] << 8) | (in[0] << 16) | 0xff000000u;
            // A copy rather than a store through a cast pointer, which would break the aliasing
            // rules; for four bytes compilers make it a single store.
            std::memcpy(out, &pixel, sizeof pixel);
        }
    }
}

val ImageOf(const std::vector<std::uint8_t>& rgba, int width, int height, const val& into) {
    val image = val::object();
    image.set("width", width);
    image.set("height", height);
    const val array = val::global("Uint8ClampedArray");
    // The type is tested first, so the length of an undefined `into` is never read. When `into`
    // fits, the result's data is that very array, and what it held before is overwritten.
    const bool fits = into.instanceof (array) && into["length"].as<double>() == rgba.size();
    val copy = fits ? into : array.new_(val(rgba.size()));
    // The view is made only after any new array, just before its use, because it shows the
    // module's memory directly. set copies the values out, so the page's picture does not change
    // when the scratch is used again.
    copy.call<void>("set", val(typed_memory_view(rgba.size(), rgba.data())));
    image.set("data", copy);
    return image;
}

std::vector<std::uint8_t>& RgbaScratch(int width, int height) {
    std::vector<std::uint8_t>& rgba = Scratch();
    // Pixels from an earlier picture may still be in here, so the caller has to write every byte,
    // alpha included.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return rgba;
}

} // namespace

val PageImage(const TBitmap& bitmap, const val& into) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    std::vector<std::uint8_t>& rgba = RgbaScratch(width, height);
    // Rows of 24 bits are read directly; every other format has its colours looked up row by row
    // below.
    if (bitmap.Format() == TPixelFormat::pf24bit) {
        RgbaOfRows(
            width, height, [&bitmap](int y) { return bitmap.Row(y).data(); }, rgba.data());
        return ImageOf(rgba, width, height, into);
    }
    std::uint8_t* out = rgba.data();
    // One row of colours, used again for each y; its size sets how many pixels the inner loop
    // writes.
    std::vector<TDibColor> colours(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        bitmap.ColoursOfRow(y, colours);
        for (const TDibColor& colour : colours) {
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out[3] = 255;
            out += 4;
        }
    }
    return ImageOf(rgba, width, height, into);
}

val PageImage(const TFastDIBVesk& rows, const val& into) {
    std::vector<std::uint8_t>& rgba = RgbaScratch(rows.Width(), rows.Height());
    // Each row is found through its own pointer, so the rows need not lie one after another in
    // memory.
    const std::vector<std::uint8_t*>& scanlines = rows.Scanlines();
    RgbaOfRows(
        rows.Width(), rows.Height(),
        [&scanlines](int y) -> const std::uint8_t* {
            return scanlines[static_cast<std::size_t>(y)];
        },
        rgba.data());
    return ImageOf(rgba, rows.Width(), rows.Height(), into);
}

val PageGrey(const std::vector<std::uint8_t>& values, int width, int height) {
    val image = val::object();
    image.set("width", width);
    image.set("height", height);
    // The array's length comes from values, not from the sides, so the caller must pass width *
    // height values. It is new at each call, so an earlier result stays as it was.
    val copy = val::global("Uint8Array").new_(val(values.size()));
    copy.call<void>("set", val(typed_memory_view(values.size(), values.data())));
    image.set("data", copy);
    return image;
}

} // namespace dotforge::web
