/*
 * Runs one operation twice from the same operand bits, once in x87 long double and once in
 * TSoftExtended, and describes the first difference as text. Disagreement picks the helper for the
 * operation; the helper builds both values, computes both results and mostly ends in SameValue,
 * which compares bit patterns. An empty string means agreement all the way up, which lets helpers
 * chain checks and stop at the first failure. No state is kept between calls, but the x87 results
 * depend on the thread's rounding mode and precision, which must be the defaults.
 */
#include "testsupport/ExtendedCheck.h"

#include "SoftExtended.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace dotforge::arith::check {
namespace {

// The copies below rely on a 64-bit significand followed by sign and exponent. A long double that
// is a plain double (53 bits) or a binary128 (113 bits) is laid out differently.
static_assert(__LDBL_MANT_DIG__ == 64, "the check compares with the x87");

// Writes the ten meaningful bytes: the significand in bytes 0 to 7, sign and exponent in bytes 8
// and 9. The rest of a long double is padding.
long double Hardware(TOperand x) {
    long double value = 0;
    std::memcpy(&value, &x.significand, sizeof x.significand);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof x.significand, &x.signExponent,
                sizeof x.signExponent);
    return value;
}

// Reads back just the ten bytes that Hardware writes, so padding can never count as a difference.
TOperand Bits(long double value) {
    TOperand x{};
    std::memcpy(&x.significand, &value, sizeof x.significand);
    std::memcpy(&x.signExponent, reinterpret_cast<const char*>(&value) + sizeof x.significand,
                sizeof x.signExponent);
    return x;
}

TOperand Bits(TSoftExtended value) {
    return {value.Significand(), value.SignExponent()};
}

// Sign and exponent come first, then the significand: 1.0 shows as 3fff:8000000000000000. That is
// 21 characters, well inside the buffer.
std::string Hex(TOperand x) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.signExponent,
                  static_cast<unsigned long long>(x.significand));
    return text;
}

std::string Hex(std::uint64_t x) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(x));
    return text;
}

std::uint64_t DoubleBits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string Differs(const std::string& what, const std::string& x87, const std::string& soft) {
    return what + ": x87 " + x87 + ", software " + soft;
}

// Compares bits because == would be wrong in both directions: it calls +0 and -0 equal, and a NaN
// unequal to itself.
std::string SameValue(const std::string& what, long double x87, TSoftExtended soft) {
    const TOperand hard = Bits(x87);
    const TOperand mine = Bits(soft);
    if (hard.significand == mine.significand && hard.signExponent == mine.signExponent) return {};
    return Differs(what, Hex(hard), Hex(mine));
}

std::string Arithmetic(TOperation operation, TOperand a, TOperand b) {
    const long double x = Hardware(a);
    const long double y = Hardware(b);
    const auto p = TSoftExtended::FromBits(a.significand, a.signExponent);
    const auto q = TSoftExtended::FromBits(b.significand, b.signExponent);
    switch (operation) {
    case TOperation::Add:
        return SameValue("a + b", x + y, p + q);
    case TOperation::Subtract:
        return SameValue("a - b", x - y, p - q);
    case TOperation::Multiply:
        return SameValue("a * b", x * y, p * q);
    // Stands for Divide: Disagreement sends just the four arithmetic operations here.
    default:
        return SameValue("a / b", x / y, p / q);
    }
}

std::string Comparisons(TOperand a, TOperand b) {
    const long double x = Hardware(a);
    const long double y = Hardware(b);
    const auto p = TSoftExtended::FromBits(a.significand, a.signExponent);
    const auto q = TSoftExtended::FromBits(b.significand, b.signExponent);
    // The three arrays run in the same order, so index i names the operator that differs. All six
    // are evaluated separately because a NaN breaks the usual shortcuts: with one, a < b and a >=
    // b are both false.
    const bool hard[] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
    const bool soft[] = {p == q, p != q, p<q, p <= q, p> q, p >= q};
    const char* names[] = {"==", "!=", "<", "<=", ">", ">="};
    for (int i = 0; i < 6; ++i)
        if (hard[i] != soft[i])
            return Differs(std::string("a ") + names[i] + " b", hard[i] ? "true" : "false",
                           soft[i] ? "true" : "false");
    // Only a is classified and passed to Abs; b matters just for the comparisons above.
    const bool nan[] = {std::isnan(x), IsNaN(p)};
    const bool finite[] = {std::isfinite(x), IsFinite(p)};
    if (nan[0] != nan[1] || finite[0] != finite[1]) return "IsNaN or IsFinite of a differs";
    return SameValue("Abs(a)", std::fabs(x), Abs(p));
}

// Narrowing rounds the 64-bit significand to 53 bits and may overflow or become subnormal. The
// results are compared as bits, so the sign of a zero counts too.
std::string ToDouble(TOperand a) {
    const auto x87 = DoubleBits(static_cast<double>(Hardware(a)));
    const auto soft =
        DoubleBits(static_cast<double>(TSoftExtended::FromBits(a.significand, a.signExponent)));
    return x87 == soft ? std::string() : Differs("double(a)", Hex(x87), Hex(soft));
}

// Uses the 64 significand bits as a double and ignores signExponent, so every double pattern can
// be reached, NaNs and infinities included.
std::string FromDouble(TOperand a) {
    double value;
    std::memcpy(&value, &a.significand, sizeof value);
    return SameValue("extended(double " + Hex(a.significand) + ")", static_cast<long double>(value),
                     TSoftExtended(value));
}

std::string FromInteger(TOperand a) {
    const auto wide = static_cast<std::int64_t>(a.significand);
    // Keeps the low 32 bits: 0x00000000ffffffff is tested as int64 4294967295 and then as int32
    // -1. Both widths fit the 64-bit significand, so no rounding is involved.
    const auto narrow = static_cast<std::int32_t>(wide);
    std::string wrong = SameValue("extended(int64 " + std::to_string(wide) + ")",
                                  static_cast<long double>(wide), TSoftExtended(wide));
    if (wrong.empty())
        wrong = SameValue("extended(int32 " + std::to_string(narrow) + ")",
                          static_cast<long double>(narrow), TSoftExtended(narrow));
    return wrong;
}

std::string FromBinary128(TOperand a, TOperand b) {
    // b supplies the high half, which holds the quad's sign, exponent and top fraction bits. The
    // conversion then rounds 113 significant bits to 64.
    const unsigned __int128 bits =
        static_cast<unsigned __int128>(b.significand) << 64 | a.significand;
    __float128 quad;
    std::memcpy(&quad, &bits, sizeof quad);
    return SameValue("extended(binary128 " + Hex(b.significand) + Hex(a.significand) + ")",
                     static_cast<long double>(quad), TSoftExtended::FromBinary128(bits));
}

std::string Whole(TOperand a) {
    const long double x = Hardware(a);
    const auto p = TSoftExtended::FromBits(a.significand, a.signExponent);
    std::string wrong = SameValue("trunc(a)", std::trunc(x), WholeTowardZero(p));
    // nearbyint follows the current rounding mode, so it matches WholeToEven only under the
    // default, round to nearest even.
    if (wrong.empty()) wrong = SameValue("nearbyint(a)", std::nearbyint(x), WholeToEven(p));
    const long double whole = std::trunc(x);
    // Converting a value outside int64 is undefined in C++, so such values skip this step. -2^63
    // fits and 2^63 does not, hence the uneven bounds; a NaN fails both comparisons.
    if (wrong.empty() && whole >= -0x1p63L && whole < 0x1p63L) {
        const auto x87 = static_cast<std::int64_t>(whole);
        const std::int64_t soft = WholeToInt64(WholeTowardZero(p));
        if (x87 != soft)
            wrong = Differs("int64(trunc(a))", std::to_string(x87), std::to_string(soft));
    }
    return wrong;
}

} // namespace

const char* Name(TOperation operation) {
    switch (operation) {
    case TOperation::Add:
        return "Add";
    case TOperation::Subtract:
        return "Subtract";
    case TOperation::Multiply:
        return "Multiply";
    case TOperation::Divide:
        return "Divide";
    case TOperation::Compare:
        return "Compare";
    case TOperation::ToDouble:
        return "ToDouble";
    case TOperation::FromDouble:
        return "FromDouble";
    case TOperation::FromInteger:
        return "FromInteger";
    case TOperation::FromBinary128:
        return "FromBinary128";
    case TOperation::Whole:
        return "Whole";
    }
    return "?";
}

// A nonzero exponent sets the top significand bit and a zero exponent clears it:
// 3fff:0000000000000000 becomes 1.0, and 0000:8000000000000000 becomes zero. Disagreement does not
// call this, so raw patterns must be passed through it beforehand.
TOperand Canonical(TOperand x) {
    const bool normal = (x.signExponent & 0x7fffu) != 0;
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    x.significand = normal ? x.significand | integerBit : x.significand & ~integerBit;
    return x;
}

std::string Disagreement(TOperation operation, TOperand a, TOperand b) {
    std::string wrong;
    switch (operation) {
    case TOperation::Add:
    case TOperation::Subtract:
    case TOperation::Multiply:
    case TOperation::Divide:
        wrong = Arithmetic(operation, a, b);
        break;
    case TOperation::Compare:
        wrong = Comparisons(a, b);
        break;
    case TOperation::ToDouble:
        wrong = ToDouble(a);
        break;
    case TOperation::FromDouble:
        // The three From operations return directly, because their text already shows the input
        // bits or number they used.
        return FromDouble(a);
    case TOperation::FromInteger:
        return FromInteger(a);
    case TOperation::FromBinary128:
        return FromBinary128(a, b);
    case TOperation::Whole:
        wrong = Whole(a);
        break;
    }
    if (wrong.empty()) return wrong;
    return wrong + " (a = " + Hex(a) + ", b = " + Hex(b) + ")";
}

} // namespace dotforge::arith::check
