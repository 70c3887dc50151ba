// A BMP loads as stored, with its own bits per pixel and colour table; the engine converts later.

#include "BmpLayout.h"

#include <optional>

namespace dotforge {

namespace {

constexpr TBmpMasks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr TBmpMasks kMasks565{0xF800, 0x07E0, 0x001F};
constexpr TBmpMasks kMasksBgrx{0xFF0000, 0x00FF00, 0x0000FF};

// The in-memory format that holds the file's pixels unchanged, if there is one.
std::optional<TPixelFormat> StoredFormat(const TBmpLayout& layout) {
    switch (layout.bitCount) {
    case 1:
        return TPixelFormat::pf1bit;
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 24:
        return TPixelFormat::pf24bit;
    case 16:
        if (layout.masks == kMasks555) return TPixelFormat::pf15bit;
        if (layout.masks == kMasks565) return TPixelFormat::pf16bit;
        return std::nullopt;
    case 32:
        if (layout.masks == kMasksBgrx) return TPixelFormat::pf32bit;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

TBitmap DecodeBmp(TByteSpan data, const TPictureLimits& limits) {
    if (data.empty()) return {};
    const TBmpLayout layout = ReadBmpLayout(data);
    if (layout.width == 0 || layout.height == 0) return {};
    CheckPictureSize(layout.width, layout.height, limits);
    if (layout.encoding == TBmpEncoding::Rle4 || layout.encoding == TBmpEncoding::Rle8)
        return DecodeBmpRle(data, layout);
    if (const auto format = StoredFormat(layout)) return ReadBmpRows(data, layout, *format);
    return ConvertBmpBitFields(data, layout);
}

} // namespace dotforge
