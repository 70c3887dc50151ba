#include "Arithmetic.h"

#include "engine/Errors.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace dotforge::arith {

#ifndef DOTFORGE_EXTENDED_IS_SOFT
// The hardware type's versions of what the software type provides beside its operators.
namespace {

bool IsNaN(Extended x) {
    return std::isnan(x);
}
bool IsFinite(Extended x) {
    return std::isfinite(x);
}
Extended Abs(Extended x) {
    return std::fabs(x);
}
Extended WholeTowardZero(Extended x) {
    return std::trunc(x);
}
// nearbyint follows the current rounding mode, which the engine never leaves at anything but
// round-to-nearest-even.
Extended WholeToEven(Extended x) {
    return std::nearbyint(x);
}
std::int64_t WholeToInt64(Extended x) {
    return static_cast<std::int64_t>(x);
}

} // namespace
#endif

Extended Divide(Extended numerator, Extended denominator) {
    if (denominator == 0) {
        if (numerator == 0 || IsNaN(numerator)) throw EInvalidOp();
        throw EZeroDivide();
    }
    const Extended quotient = numerator / denominator;
    if (IsNaN(quotient)) throw EInvalidOp();
    return quotient;
}

double StoreDouble(Extended value) {
    if (IsNaN(value)) throw EInvalidOp();
    if (IsFinite(value) && Abs(value) > DBL_MAX) {
        // Values that round down to DBL_MAX still fit.
        if (static_cast<double>(value) == std::numeric_limits<double>::infinity() ||
            static_cast<double>(value) == -std::numeric_limits<double>::infinity())
            throw EOverflow();
    }
    return static_cast<double>(value);
}

namespace {

template <typename Int>
Int ToInteger(Extended whole) {
    // 2^31 and 2^63 are exact in extended precision, so these bounds are exact.
    const Extended limit =
        static_cast<Extended>(static_cast<std::int64_t>(std::numeric_limits<Int>::max())) + 1;
    if (IsNaN(whole) || whole >= limit || whole < -limit) throw EInvalidOp();
    return static_cast<Int>(WholeToInt64(whole));
}

} // namespace

std::int32_t Trunc(Extended value) {
    return ToInteger<std::int32_t>(WholeTowardZero(value));
}

std::int64_t Trunc64(Extended value) {
    return ToInteger<std::int64_t>(WholeTowardZero(value));
}

std::int32_t Round(Extended value) {
    return ToInteger<std::int32_t>(WholeToEven(value));
}

std::int32_t Div(std::int32_t a, std::int32_t b) {
    if (b == 0) throw EDivByZero();
    if (b == -1) return Sub(0, a); // INT_MIN / -1 wraps instead of trapping
    return a / b;
}

std::int32_t Mod(std::int32_t a, std::int32_t b) {
    if (b == 0) throw EDivByZero();
    if (b == -1) return 0;
    return a % b;
}

} // namespace dotforge::arith
