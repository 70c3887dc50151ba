#pragma once

// The engine's numeric steps, pinned to one behaviour: x87 extended precision for floating
// steps, ties-to-even rounding, truncation toward zero, 32-bit wrapping integer products, and
// errors instead of undefined behaviour wherever a step cannot be carried out.

#include <cstdint>

#if defined(DOTFORGE_SOFT_EXTENDED) || __LDBL_MANT_DIG__ != 64
#define DOTFORGE_EXTENDED_IS_SOFT 1
#include "SoftExtended.h"
#endif

namespace dotforge::arith {

// The x87 where long double is its 80-bit format; elsewhere (or when the build asks for it, to
// test it on x86-64) the same results in software.
#ifdef DOTFORGE_EXTENDED_IS_SOFT
using Extended = TSoftExtended;
#else
using Extended = long double;
#endif

// Floating division that raises instead of yielding an infinity or NaN.
Extended Divide(Extended numerator, Extended denominator);

// Rounded to a Double field; raises when the value does not fit.
double StoreDouble(Extended value);

// Conversion to a 32-bit Integer; NaN or out of range raises "Invalid floating point operation".
std::int32_t Trunc(Extended value);
std::int32_t Round(Extended value); // ties to even
std::int64_t Trunc64(Extended value);

// Integer steps: products and sums wrap at 32 bits, div and mod truncate toward zero.
inline std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t Div(std::int32_t a, std::int32_t b); // raises "Division by zero"
std::int32_t Mod(std::int32_t a, std::int32_t b); // raises "Division by zero"

} // namespace dotforge::arith
