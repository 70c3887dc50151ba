#pragma once

// The x87's 80-bit extended format in software, for machines whose long double is something
// else (binary128 on 64-bit ARM Linux and WebAssembly). Every result is the one the x87 gives
// with its precision control at 64 bits and rounding to nearest even: gradual underflow,
// infinities on overflow, the x87's default NaN for invalid operations and its rule for which
// NaN operand comes through. Only values the x87 itself produces are modelled, never the
// unnormal encodings that nothing but a hand-made bit pattern can hold.

#include <cstdint>
#include <limits>

namespace dotforge::arith {

class TSoftExtended {
  public:
    TSoftExtended() = default;
    // All exact, as the x87's loads are; a signalling NaN comes through quiet.
    TSoftExtended(std::int32_t value) : TSoftExtended(static_cast<std::int64_t>(value)) {}
    TSoftExtended(std::int64_t value);
    TSoftExtended(double value);
    // For literals such as 2.5L: exact where long double is the x87's, rounded to nearest even
    // from binary128 elsewhere.
    TSoftExtended(long double value);

    // The bits as the x87 stores them in memory: 64-bit significand with its integer bit, then
    // sign and 15-bit exponent.
    static TSoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent);
    // From IEEE binary128 bits (long double on 64-bit ARM and WebAssembly), rounded to nearest.
    static TSoftExtended FromBinary128(unsigned __int128 bits);
    std::uint64_t Significand() const { return significand_; }
    std::uint16_t SignExponent() const { return signExponent_; }

    // Rounded to nearest even, to an infinity beyond the double range.
    explicit operator double() const;

    friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator-(TSoftExtended a) { // changes the sign of a NaN too, as FCHS
        return FromBits(a.significand_, static_cast<std::uint16_t>(a.signExponent_ ^ 0x8000u));
    }
    TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
    TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
    TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
    TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

    // Ordered comparisons are false with a NaN; -0 equals +0.
    friend bool operator==(TSoftExtended a, TSoftExtended b);
    friend bool operator<(TSoftExtended a, TSoftExtended b);
    friend bool operator!=(TSoftExtended a, TSoftExtended b) { return !(a == b); }
    friend bool operator>(TSoftExtended a, TSoftExtended b) { return b < a; }
    friend bool operator<=(TSoftExtended a, TSoftExtended b) { return a < b || a == b; }
    friend bool operator>=(TSoftExtended a, TSoftExtended b) { return b < a || a == b; }

    friend bool IsNaN(TSoftExtended x) {
        return (x.signExponent_ & 0x7fffu) == 0x7fffu && (x.significand_ << 1) != 0;
    }
    friend bool IsFinite(TSoftExtended x) { return (x.signExponent_ & 0x7fffu) != 0x7fffu; }
    friend TSoftExtended Abs(TSoftExtended x) {
        return FromBits(x.significand_, static_cast<std::uint16_t>(x.signExponent_ & 0x7fffu));
    }
    // The whole number toward zero (trunc) and the nearest one, ties to even (nearbyint).
    friend TSoftExtended WholeTowardZero(TSoftExtended x);
    friend TSoftExtended WholeToEven(TSoftExtended x);
    // For a whole number from -2^63 to 2^63 - 1; the caller checks the range.
    friend std::int64_t WholeToInt64(TSoftExtended x);

  private:
    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

} // namespace dotforge::arith

template <>
class std::numeric_limits<dotforge::arith::TSoftExtended> {
    using T = dotforge::arith::TSoftExtended;

  public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr int digits = 64;
    static constexpr int max_exponent = 16384;
    static constexpr int min_exponent = -16381;
    static T infinity() { return T::FromBits(0x8000000000000000u, 0x7fff); }
    static T quiet_NaN() { return T::FromBits(0xc000000000000000u, 0x7fff); }
    static T max() { return T::FromBits(~std::uint64_t{0}, 0x7ffe); }
    static T lowest() { return T::FromBits(~std::uint64_t{0}, 0xfffe); }
    static T min() { return T::FromBits(0x8000000000000000u, 0x0001); }
    static T denorm_min() { return T::FromBits(1, 0); }
    static T epsilon() { return T::FromBits(0x8000000000000000u, 0x3fff - 63); }
};
