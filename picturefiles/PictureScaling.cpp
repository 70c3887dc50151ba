/*
 * Scales a picture through packed 8-bit RGB: the source is unpacked pixel by pixel, stb resamples
 * the bytes, and the result goes into a new 24-bit bitmap. The source stays unchanged, whatever
 * its format.
 */
#include "picturefiles/PictureScaling.h"

#include <stb/stb_image_resize.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace dotforge {

namespace {

// Any stored format, as packed r, g, b bytes for the resampler.
std::vector<unsigned char> PackedRgb(const TBitmap& bitmap) {
    // The cast comes first so that the whole product is computed in std::size_t, not in int.
    std::vector<unsigned char> packed(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() *
                                      3);
    std::size_t i = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TDibColor colour = bitmap.GetColor(x, y);
            packed[i++] = colour.r;
            packed[i++] = colour.g;
            packed[i++] = colour.b;
        }
    return packed;
}

} // namespace

TBitmap ScaleBitmap(const TBitmap& source, int width, int height, TScaleColours colours) {
    if (source.Empty()) throw std::invalid_argument("there is no picture to scale");
    if (width < 1 || height < 1) throw std::invalid_argument("a scaled picture needs pixels");
    const std::vector<unsigned char> input = PackedRgb(source);
    std::vector<unsigned char> output(static_cast<std::size_t>(width) * height * 3);
    // Srgb has stb blend in linear light and convert back; otherwise the byte values are blended
    // as they are stored.
    const stbir_colorspace space =
        colours == TScaleColours::Srgb ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR;
    // The zero strides tell stb that rows follow each other without padding, as PackedRgb lays
    // them out. Clamping repeats the border pixels where the filter reaches past an edge.
    if (!stbir_resize_uint8_generic(input.data(), source.Width(), source.Height(), 0, output.data(),
                                    width, height, 0, 3, STBIR_ALPHA_CHANNEL_NONE, 0,
                                    STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, space, nullptr))
        throw std::bad_alloc();
    TBitmap scaled(width, height, TPixelFormat::pf24bit);
    std::size_t i = 0;
    // The buffer holds red, green, blue, but TDibColor is filled blue first, hence the descending
    // indices.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, i += 3)
            scaled.SetColor(x, y, TDibColor{output[i + 2], output[i + 1], output[i]});
    return scaled;
}

} // namespace dotforge
