#include "Arithmetic.h"

#include "engine/Errors.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace dotforge::arith {

Extended Divide(Extended numerator, Extended denominator) {
    if (denominator == 0) {
        if (numerator == 0 || std::isnan(numerator)) throw EInvalidOp();
        throw EZeroDivide();
    }
    const Extended quotient = numerator / denominator;
    if (std::isnan(quotient)) throw EInvalidOp();
    return quotient;
}

double StoreDouble(Extended value) {
    if (std::isnan(value)) throw EInvalidOp();
    if (std::isfinite(value) && std::fabs(value) > DBL_MAX) {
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
    constexpr Extended limit = static_cast<Extended>(std::numeric_limits<Int>::max()) + 1;
    if (std::isnan(whole) || whole >= limit || whole < -limit) throw EInvalidOp();
    return static_cast<Int>(whole);
}

} // namespace

std::int32_t Trunc(Extended value) {
    return ToInteger<std::int32_t>(std::trunc(value));
}

std::int64_t Trunc64(Extended value) {
    return ToInteger<std::int64_t>(std::trunc(value));
}

std::int32_t Round(Extended value) {
    // nearbyint follows the current rounding mode, which the engine never leaves at anything
    // but round-to-nearest-even.
    return ToInteger<std::int32_t>(std::nearbyint(value));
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
