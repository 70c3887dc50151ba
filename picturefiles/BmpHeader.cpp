// The headers and colour table of a BMP file. Sizes in the file header are not reliable (writers
// disagree about bfSize and biSizeImage), so everything is checked against the real data size.

#include "BmpLayout.h"
#include "LittleEndian.h"

#include <algorithm>
#include <optional>
#include <string>

namespace dotforge {

namespace {

// Turns the start of a BMP into a TBmpLayout: dimensions, row direction, encoding, masks, palette
// and the place where the pixels begin. ReadBmpLayout runs the steps, and their order matters. The
// info header's size gives its kind, the kind limits the bit counts and compressions, the encoding
// decides whether masks follow and whether top-down rows are allowed, and the masks move the start
// of the colour table. RequireBmpBytes checks each part against the real data size before it is
// read, and input that is not supported ends in an EDecodeError.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kHeaderWithMasks = 52; // BITMAPV2INFOHEADER and every larger one

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;

// Five bits a channel: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
constexpr TBmpMasks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr TBmpMasks kMasksBgrx{0xFF0000, 0x00FF00, 0x0000FF};

// OS/2 2.x headers use the Windows field layout but may stop after any field and give
// compression codes 3 and 4 other meanings (Huffman, RLE24), which we do not read.
enum class THeaderKind { Core, Os2, Windows };

struct TInfoHeader {
    THeaderKind kind = THeaderKind::Windows;
    std::uint32_t size = 0;
    std::int64_t width = 0;
    // Negative for rows stored top down. With 64 bits, SetDimensions can negate even -2147483648
    // without overflow.
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    TBmpMasks masks{};
};

[[noreturn]] void Invalid(const std::string& reason) {
    throw EDecodeError(TDecodeFailure::NotValid, reason);
}

// The exact Windows sizes must be tested before the OS/2 range, which also contains 40, 52 and 56.
// So 40 is Windows, 64 is OS/2, and 13 is unknown.
std::optional<THeaderKind> KnownKindOfHeader(std::uint32_t size) {
    if (size == kCoreHeaderSize) return THeaderKind::Core;
    if (size == 40 || size == 52 || size == 56 || size == 108 || size == kV5HeaderSize)
        return THeaderKind::Windows;
    if (size >= 16 && size <= 64) return THeaderKind::Os2;
    return std::nullopt;
}

THeaderKind KindOfHeader(std::uint32_t size) {
    if (const std::optional<THeaderKind> kind = KnownKindOfHeader(size)) return *kind;
    Invalid("an info header of " + std::to_string(size) + " bytes is not supported");
}

TInfoHeader ReadInfoHeader(TByteSpan data) {
    // The size field is checked and read first, since only it tells how many bytes the whole
    // header needs.
    RequireBmpBytes(data, kFileHeaderSize, 4, "info header");
    TInfoHeader info;
    info.size = LoadU32(data.data() + kFileHeaderSize);
    info.kind = KindOfHeader(info.size);
    RequireBmpBytes(data, kFileHeaderSize, info.size, "info header");
    const std::uint8_t* stored = data.data() + kFileHeaderSize;
    if (info.kind == THeaderKind::Core) {
        // Core fields are unsigned 16-bit, so neither dimension can be negative. This header has
        // no compression field, and the default kBiRgb stays.
        info.width = LoadU16(stored + 4);
        info.height = LoadU16(stored + 6);
        info.bitCount = LoadU16(stored + 10);
        return info;
    }
    // A shortened OS/2 header leaves the missing fields zero.
    std::array<std::uint8_t, kV5HeaderSize> h{};
    // KindOfHeader has refused every size above 124, so the copy cannot run past h.
    std::copy_n(stored, info.size, h.begin());
    info.width = LoadI32(&h[4]);
    info.height = LoadI32(&h[8]);
    info.bitCount = LoadU16(&h[14]);
    info.compression = LoadU32(&h[16]);
    info.colorsUsed = LoadU32(&h[32]);
    // The masks take bytes 40 to 51, hence the minimum of 52. The kind is tested too, because an
    // OS/2 header may be up to 64 bytes long.
    if (info.kind == THeaderKind::Windows && info.size >= kHeaderWithMasks)
        info.masks = {LoadU32(&h[40]), LoadU32(&h[44]), LoadU32(&h[48])};
    return info;
}

void CheckBitCount(const TInfoHeader& info) {
    const int b = info.bitCount;
    const bool known = b == 1 || b == 4 || b == 8 || b == 24 ||
                       (info.kind != THeaderKind::Core && (b == 16 || b == 32));
    if (!known) Invalid(std::to_string(b) + " bits per pixel are not supported");
}

TBmpEncoding EncodingOf(const TInfoHeader& info) {
    const std::uint32_t c = info.compression;
    const int b = info.bitCount;
    // Uncompressed 16- and 32-bit pixels count as bit fields with fixed masks, which ReadMasks
    // fills in.
    if (c == kBiRgb) return b == 16 || b == 32 ? TBmpEncoding::BitFields : TBmpEncoding::Plain;
    if (c == kBiRle8 && b == 8) return TBmpEncoding::Rle8;
    if (c == kBiRle4 && b == 4) return TBmpEncoding::Rle4;
    if (info.kind == THeaderKind::Windows && (c == kBiBitFields || c == kBiAlphaBitFields) &&
        (b == 16 || b == 32))
        return TBmpEncoding::BitFields;
    Invalid("compression " + std::to_string(c) + " at " + std::to_string(b) +
            " bits per pixel is not supported");
}

// Masks that follow a 40-byte header; returns where the colour table starts.
std::size_t ReadMasks(TByteSpan data, const TInfoHeader& info, TBmpLayout& layout) {
    std::size_t offset = kFileHeaderSize + info.size;
    if (info.compression == kBiRgb) {
        layout.masks = info.bitCount == 16 ? kMasks555 : kMasksBgrx;
    } else if (layout.encoding == TBmpEncoding::BitFields && info.size < kHeaderWithMasks) {
        // With a 40-byte header the masks start at 54. Three of them put the colour table at 66,
        // four at 70; the fourth is skipped, not stored.
        const std::size_t count = info.compression == kBiAlphaBitFields ? 4 : 3;
        RequireBmpBytes(data, offset, 4 * count, "colour masks");
        for (std::size_t i = 0; i < 3; ++i)
            layout.masks[i] = LoadU32(data.data() + offset + 4 * i);
        offset += 4 * count;
    } else {
        layout.masks = info.masks;
    }
    return offset;
}

// Pixels above 8 bits have no table read. Otherwise the full count, 256 for 8 bits, is an upper
// limit that the header can only lower. For a core header with pixels at 74 and the table at 26,
// (74 - 26) / 3 gives 16 entries.
std::size_t PaletteEntries(const TInfoHeader& info, std::uint32_t offBits,
                           std::size_t tableOffset) {
    if (info.bitCount > 8) return 0;
    std::size_t entries = std::size_t{1} << info.bitCount;
    // OS/2 1.x writers may store a short table; only the pixel offset tells how short.
    if (info.kind == THeaderKind::Core && offBits > tableOffset)
        entries = std::min<std::size_t>(entries, (offBits - tableOffset) / 3);
    // Zero colours used means the full table.
    if (info.kind != THeaderKind::Core && info.colorsUsed != 0)
        entries = std::min<std::size_t>(entries, info.colorsUsed);
    return entries;
}

std::vector<TDibColor> ReadPalette(TByteSpan data, std::size_t offset, std::size_t entries,
                                   std::size_t entrySize) {
    // PaletteEntries returns at most 256, so neither this product nor the allocation can grow
    // large.
    RequireBmpBytes(data, offset, entries * entrySize, "colour table");
    std::vector<TDibColor> palette(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = data.data() + offset + i * entrySize;
        palette[i] = {e[0], e[1], e[2]};
    }
    return palette;
}

void SetDimensions(const TInfoHeader& info, TBmpLayout& layout) {
    if (info.width < 0) Invalid("the width is negative");
    layout.width = info.width;
    layout.topDown = info.height < 0;
    layout.height = layout.topDown ? -info.height : info.height;
    const bool rle = layout.encoding == TBmpEncoding::Rle4 || layout.encoding == TBmpEncoding::Rle8;
    // Needs layout.encoding, so EncodingOf must have run before.
    if (layout.topDown && rle) Invalid("a top-down bitmap cannot be run-length encoded");
}

} // namespace

void RequireBmpBytes(TByteSpan data, std::size_t offset, std::size_t count, const char* part) {
    // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow. With 100 bytes, offset 90 and count 20, 20 exceeds the 10 left and it
    // throws.
    if (offset > data.size() || count > data.size() - offset)
        throw EDecodeError(TDecodeFailure::Truncated,
                           std::string("the file ends inside its ") + part);
}

bool HasBmpSignature(TByteSpan data) {
    // "BM" alone starts many a text file; an info header of a size we know makes it a BMP.
    if (data.size() < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return false;
    return KnownKindOfHeader(LoadU32(data.data() + kFileHeaderSize)).has_value();
}

TBmpLayout ReadBmpLayout(TByteSpan data) {
    RequireBmpBytes(data, 0, kFileHeaderSize, "file header");
    if (data[0] != 'B' || data[1] != 'M')
        Invalid("it does not start with the BMP signature \"BM\"");
    const std::uint32_t offBits = LoadU32(data.data() + 10);
    const TInfoHeader info = ReadInfoHeader(data);
    CheckBitCount(info);
    TBmpLayout layout;
    layout.bitCount = info.bitCount;
    layout.encoding = EncodingOf(info);
    SetDimensions(info, layout);
    const std::size_t tableOffset = ReadMasks(data, info, layout);
    const std::size_t entrySize = info.kind == THeaderKind::Core ? 3 : 4;
    const std::size_t entries = PaletteEntries(info, offBits, tableOffset);
    layout.palette = ReadPalette(data, tableOffset, entries, entrySize);
    // An offset of 0 means the pixels follow the table directly: a 40-byte header with 256 entries
    // of 4 bytes gives 54 + 1024 = 1078.
    layout.pixelOffset = offBits == 0 ? tableOffset + entries * entrySize : offBits;
    if (layout.pixelOffset < tableOffset) Invalid("its pixel data would start inside its headers");
    return layout;
}

} // namespace dotforge
