/*
 * Turns option text into numbers with std::from_chars, which ignores the locale and skips no
 * spaces. Both parsers drop a leading plus, require the whole text to be used up, then check the
 * range; failures become a CLI::ValidationError that quotes the text as typed. WholeFromText
 * reports failure by an empty result instead and leaves the wording to its caller.
 */
#include "NumberText.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <sstream>

namespace dotforge::cli {
namespace {

// from_chars takes no plus sign, but people write one now and then.
std::string_view WithoutPlus(std::string_view text) {
    // "+-5" keeps its plus, so that from_chars refuses it instead of reading -5; a lone "+" stays
    // and fails too.
    return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.substr(1) : text;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Whole bounds as integers; the others as short as they go (0.01, 1e+06 would read worse).
std::string BoundText(double bound) {
    if (bound == std::trunc(bound) && std::fabs(bound) < 1e15)
        return std::to_string(static_cast<long long>(bound));
    std::ostringstream out;
    out << bound;
    return out.str();
}

} // namespace

std::optional<std::int64_t> WholeFromText(std::string_view text, bool* tooLarge) {
    const std::string_view digits = WithoutPlus(text);
    const char* end = digits.data() + digits.size();
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // On overflow from_chars still moves past all the digits, so 99999999999999999999 is too
    // large, while the same digits followed by x are simply no number.
    if (tooLarge) *tooLarge = error == std::errc::result_out_of_range && stop == end;
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::int64_t ParseWholeOption(const std::string& name, std::string_view text, std::int64_t low,
                              std::int64_t high) {
    bool tooLarge = false;
    const std::optional<std::int64_t> value = WholeFromText(text, &tooLarge);
    if (!value && !tooLarge)
        throw CLI::ValidationError(name, Quoted(text) + " is not a whole number");
    // A number beyond 64 bits has no value here but is still a whole number, so it gets the range
    // message. Past this check value is set.
    if (!value || *value < low || *value > high)
        throw CLI::ValidationError(name, Quoted(text) + " is not from " + std::to_string(low) +
                                             " to " + std::to_string(high));
    return *value;
}

double ParseRealOption(const std::string& name, std::string_view text, const TRealRange& range,
                       const std::string& what) {
    const std::string_view number = WithoutPlus(text);
    const char* end = number.data() + number.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // from_chars also accepts inf and nan, hence the isfinite test; 1e999 already fails with an
    // error.
    if (error != std::errc{} || stop != end || !std::isfinite(value))
        throw CLI::ValidationError(name, Quoted(text) + " is not " + what);
    const bool belowLow = range.lowIncluded ? value < range.low : value <= range.low;
    if (belowLow || value > range.high)
        throw CLI::ValidationError(
            name, Quoted(text) + " is not " + (range.lowIncluded ? "from " : "above ") +
                      BoundText(range.low) + (range.lowIncluded ? " to " : " up to ") +
                      BoundText(range.high));
    return value;
}

} // namespace dotforge::cli
