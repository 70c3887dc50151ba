/*
 * Turns a bitmap into palette indices for a GIF frame. The colours are kept exactly if there are
 * at most 256 of them; otherwise libimagequant picks a palette and maps the pixels to it. Either
 * way the palette is then padded to a size a GIF colour table can have.
 */
#include "GifPalette.h"

#include "RgbPixels.h"

#include <libimagequant.h>

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace dotforge::animation {
namespace {

constexpr std::size_t kGifColours = 256;

// GIF colour tables hold a power of two of entries, at least 2: 5 colours become 8, and 256 stay
// 256. No pixel uses the added entries.
void PadToPowerOfTwo(TIndexedFrame& frame) {
    std::size_t size = 2;
    while (size < frame.palette.size())
        size *= 2;
    frame.palette.resize(size);
}

// Empty when the frame has more than 256 colours.
std::optional<TIndexedFrame> ExactColours(const std::vector<std::uint8_t>& rgb) {
    TIndexedFrame frame;
    frame.pixels.resize(rgb.size() / 3);
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const std::uint8_t* p = &rgb[3 * i];
        const std::uint32_t key = p[0] << 16 | p[1] << 8 | p[2];
        // The new index is the number of colours so far. For the 257th colour the cast wraps to 0,
        // but the function returns before that index is used.
        auto [at, added] = indexOf.try_emplace(key, static_cast<std::uint8_t>(indexOf.size()));
        if (added) {
            if (frame.palette.size() == kGifColours) return std::nullopt;
            frame.palette.push_back({p[0], p[1], p[2]});
        }
        frame.pixels[i] = at->second;
    }
    return frame;
}

template <class T, void (*Free)(T*)>
using TLiqOwned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

TIndexedFrame QuantisedColours(const TBitmap& bitmap) {
    const std::vector<std::uint8_t> rgba = PackedRgb(bitmap, true);
    const TLiqOwned<liq_attr, liq_attr_destroy> attributes(liq_attr_create());
    if (!attributes) throw std::bad_alloc();
    // The image may go on reading from rgba instead of copying it, so rgba is declared first and
    // freed last. The handles below are likewise freed in reverse order.
    const TLiqOwned<liq_image, liq_image_destroy> image(
        liq_image_create_rgba(attributes.get(), rgba.data(), bitmap.Width(), bitmap.Height(), 0));
    if (!image) throw std::bad_alloc();
    liq_result* quantised = nullptr;
    if (liq_image_quantize(image.get(), attributes.get(), &quantised) != LIQ_OK)
        throw std::runtime_error("libimagequant could not choose the colours of a frame");
    const TLiqOwned<liq_result, liq_result_destroy> result(quantised);
    // No dithering: the same colour becomes the same index wherever it is, so the pattern's
    // repeats, which the eyes match to see depth, stay alike.
    liq_set_dithering_level(result.get(), 0);
    TIndexedFrame frame;
    frame.pixels.resize(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
    if (liq_write_remapped_image(result.get(), image.get(), frame.pixels.data(),
                                 frame.pixels.size()) != LIQ_OK)
        throw std::runtime_error("libimagequant could not map the colours of a frame");
    // Read after the remapping, which may still adjust the palette.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i)
        frame.palette.push_back(
            {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    return frame;
}

} // namespace

TIndexedFrame IndexedFrame(const TBitmap& bitmap) {
    std::optional<TIndexedFrame> frame = ExactColours(PackedRgb(bitmap, false));
    // The exact attempt gives up at the 257th colour, so its partial result is dropped and the
    // bitmap is read afresh.
    if (!frame) frame = QuantisedColours(bitmap);
    PadToPowerOfTwo(*frame);
    return std::move(*frame);
}

} // namespace dotforge::animation
