/*
 * Turns integers into bytes, lowest first, and back; the loads check no length, so 2 or 4 readable
 * bytes must lie at p.
 */
#pragma once

// BMP headers are little-endian whatever the machine; read and write them byte by byte.

#include <cstdint>
#include <vector>

namespace dotforge {

inline std::uint16_t LoadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t LoadU32(const std::uint8_t* p) {
    // Widened before shifting, since p[3] << 24 as int would reach the sign bit from 0x80 up.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::int32_t LoadI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(LoadU32(p));
}

inline void AppendU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low half first: 0x12345678 is appended as 78 56 34 12.
    AppendU16(out, value & 0xFFFFu);
    AppendU16(out, value >> 16);
}

} // namespace dotforge
