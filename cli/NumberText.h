#pragma once

// Numbers as every command takes them, so that each option accepts and refuses the same
// spellings: decimal digits with an optional sign ('+' too); a real number may also have a
// fraction and an exponent and must be finite. No spaces, nothing after the number, no octal or
// hexadecimal (CLI11's own conversion reads "010" as octal and "0x10" as hexadecimal).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace dotforge::cli {

// The whole number the text spells, or nothing. tooLarge, when given, says whether it was one
// beyond 64 bits.
std::optional<std::int64_t> WholeFromText(std::string_view text, bool* tooLarge = nullptr);

// A whole number from low to high. Throws CLI::ValidationError naming the option: "'x' is not a
// whole number", "'x' is not from L to H".
std::int64_t ParseWholeOption(const std::string& name, std::string_view text, std::int64_t low,
                              std::int64_t high);

template <class T>
T ParseWholeOption(const std::string& name, std::string_view text,
                   T low = std::numeric_limits<T>::lowest(),
                   T high = std::numeric_limits<T>::max()) {
    static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>);
    return static_cast<T>(ParseWholeOption(name, text, static_cast<std::int64_t>(low),
                                           static_cast<std::int64_t>(high)));
}

// Where a real number may lie: low itself too, or only above it.
struct TRealRange {
    double low = -std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::max();
    bool lowIncluded = true;
};

// A finite real number within the range. Throws CLI::ValidationError naming the option: "'x' is
// not <what>" (what: "a finite number", "a finite number of inches"), "'x' is not from L to H"
// or "'x' is not above L up to H".
double ParseRealOption(const std::string& name, std::string_view text, const TRealRange& range,
                       const std::string& what = "a finite number");

} // namespace dotforge::cli
