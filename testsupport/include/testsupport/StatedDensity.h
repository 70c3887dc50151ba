#pragma once

// What a picture file says about its physical size, read back the way other programs read it:
// through libpng's png_get_pHYs, libjpeg's JFIF density fields, and the BMP info header's
// biXPelsPerMeter and biYPelsPerMeter at offsets 38 and 42. Independent of our own readers,
// which ignore these fields.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>

namespace dotforge::testing {

enum class TDensityUnit {
    AspectRatio, // JFIF unit 0 or PNG's unknown unit: the numbers give only the pixels' shape
    PerInch,
    PerCentimetre,
    PerMetre,
};

struct TStatedDensity {
    TDensityUnit unit = TDensityUnit::AspectRatio;
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    bool operator==(const TStatedDensity&) const = default;
};

// "2835 x 2835 per metre", for failure messages.
std::ostream& operator<<(std::ostream& os, const TStatedDensity& density);

// The format comes from the file's signature. Empty for a PNG without a pHYs chunk and a JPEG
// without a JFIF marker. Throws std::runtime_error for anything else we cannot read a density
// from.
std::optional<TStatedDensity> StatedDensity(std::span<const std::uint8_t> file);
std::optional<TStatedDensity> StatedDensityOfFile(const std::filesystem::path& path);

} // namespace dotforge::testing
