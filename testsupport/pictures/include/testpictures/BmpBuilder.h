#pragma once

// Builds BMP files of every header kind the reader knows, written out field by field, so that
// the picturefiles tests and the fuzz seed corpus need no sample files.

#include "picturefiles/PictureCodecs.h"
#include "pixelbuffer/DibColor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dotforge::testing {

enum class TBmpHeader { Core, Os2Short, Os2Full, Info, V4, V5 };

struct TBmpRecipe {
    TBmpHeader header = TBmpHeader::Info;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: top-down, as in the file
    int bitCount = 24;
    std::uint32_t compression = 0;
    // Red, green, blue, alpha: inside a V4/V5 header, or after a 40-byte one when the
    // compression is 3 (three masks) or 6 (four).
    std::array<std::uint32_t, 4> masks{};
    std::uint32_t colorsUsed = 0;
    std::vector<TDibColor> palette{};
    std::vector<std::uint8_t> pixels{}; // as stored in the file
    std::uint32_t pixelOffset = 0;      // 0: right after the colour table
};

inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

inline std::uint32_t InfoHeaderSize(TBmpHeader header) {
    switch (header) {
    case TBmpHeader::Core:
        return 12;
    case TBmpHeader::Os2Short:
        return 16;
    case TBmpHeader::Os2Full:
        return 64;
    case TBmpHeader::Info:
        return 40;
    case TBmpHeader::V4:
        return 108;
    case TBmpHeader::V5:
        return 124;
    }
    return 40;
}

inline void PutInfoHeader(std::vector<std::uint8_t>& out, const TBmpRecipe& recipe) {
    const std::size_t start = out.size();
    const std::uint32_t size = InfoHeaderSize(recipe.header);
    PutU32(out, size);
    if (recipe.header == TBmpHeader::Core) {
        PutU16(out, static_cast<std::uint32_t>(recipe.width));
        PutU16(out, static_cast<std::uint32_t>(recipe.height));
        PutU16(out, 1); // planes
        PutU16(out, static_cast<std::uint32_t>(recipe.bitCount));
        return;
    }
    PutU32(out, static_cast<std::uint32_t>(recipe.width));
    PutU32(out, static_cast<std::uint32_t>(recipe.height));
    PutU16(out, 1); // planes
    PutU16(out, static_cast<std::uint32_t>(recipe.bitCount));
    if (size > 16) {
        PutU32(out, recipe.compression);
        PutU32(out, static_cast<std::uint32_t>(recipe.pixels.size())); // image size
        PutU32(out, 2835);                                             // 72 dpi
        PutU32(out, 2835);
        PutU32(out, recipe.colorsUsed);
        PutU32(out, 0); // important colours
    }
    if (size >= 108)
        for (std::uint32_t mask : recipe.masks)
            PutU32(out, mask);
    out.resize(start + size, 0); // colour space, gamma, intent and OS/2 fields left zero
}

inline std::vector<std::uint8_t> BuildBmp(const TBmpRecipe& recipe) {
    std::vector<std::uint8_t> body;
    PutInfoHeader(body, recipe);
    if (recipe.header == TBmpHeader::Info && (recipe.compression == 3 || recipe.compression == 6))
        for (int i = 0; i < (recipe.compression == 3 ? 3 : 4); ++i)
            PutU32(body, recipe.masks[i]);
    for (const TDibColor& c : recipe.palette) {
        body.insert(body.end(), {c.b, c.g, c.r});
        if (recipe.header != TBmpHeader::Core) body.push_back(0);
    }
    const auto offset =
        recipe.pixelOffset != 0 ? recipe.pixelOffset : static_cast<std::uint32_t>(14 + body.size());
    std::vector<std::uint8_t> out{'B', 'M'};
    PutU32(out, static_cast<std::uint32_t>(offset + recipe.pixels.size())); // file size
    PutU32(out, 0);                                                         // reserved
    PutU32(out, offset);
    out.insert(out.end(), body.begin(), body.end());
    out.resize(offset, 0);
    out.insert(out.end(), recipe.pixels.begin(), recipe.pixels.end());
    return out;
}

// Packs raw pixel values (palette indices, or 16-, 24- or 32-bit little-endian words), given
// top row first, into the file's row order with each row padded to 4 bytes.
inline std::vector<std::uint8_t> PackRows(const std::vector<std::vector<std::uint32_t>>& rows,
                                          int bitCount, bool topDown) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[topDown ? i : rows.size() - 1 - i];
        std::vector<std::uint8_t> bytes((row.size() * bitCount + 31) / 32 * 4, 0);
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (bitCount < 8) {
                const std::size_t bit = x * bitCount;
                bytes[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bitCount - bit % 8));
            } else {
                for (int b = 0; b < bitCount / 8; ++b)
                    bytes[x * (bitCount / 8) + b] = static_cast<std::uint8_t>(row[x] >> (8 * b));
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

} // namespace dotforge::testing
