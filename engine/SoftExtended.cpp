/*
 * Does 80-bit floating-point arithmetic with integer operations alone. Arithmetic takes its
 * operands apart with Unpack, settles NaNs, infinities and zeros first, and only then works on
 * finite significands in 128 bits. Sums, products and quotients end in Pack, the one place where
 * they are rounded, so what was cut off before it must survive as a sticky lowest bit. Integers
 * and doubles fit the format exactly and fill the fields directly, while binary128 input goes
 * through Pack as well. Nothing is shared between calls except constants.
 */
#include "SoftExtended.h"

#include <cfloat>
#include <cstring>
#include <utility>

namespace dotforge::arith {
namespace {

using U128 = unsigned __int128;

// The stored exponent field is the true exponent plus this, so 1.0 has field 16383 and significand
// 2^63.
constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7fff; // infinities and NaNs
// Unlike a double, the format stores the leading 1 of a normal number explicitly.
constexpr std::uint64_t kIntegerBit = 0x8000000000000000u;
constexpr std::uint64_t kQuietBit = 0x4000000000000000u;
// What the x87 gives for 0/0, inf - inf and the like: negative, quiet, no payload.
constexpr std::uint64_t kDefaultNaNSignificand = 0xc000000000000000u;
constexpr std::uint16_t kDefaultNaNSignExponent = 0xffff;

// Subnormals count as Finite; Unpack normalizes them, so the arithmetic needs no case of its own
// for them.
enum class TKind { Zero, Finite, Infinity, NaN };

// A value taken apart: a finite one is significand * 2^(exponent - 63) with the significand's
// top bit set, subnormals included.
struct TParts {
    TKind kind;
    bool negative;
    // Meaningful for Finite only; Unpack leaves 0 for the other kinds.
    std::int32_t exponent;
    // For a NaN, the stored bits unshifted, from which the conversion to double takes the payload.
    std::uint64_t significand;
};

// The builtin is undefined for 0, so callers must rule out a zero first.
int LeadingZeros(std::uint64_t x) { // x != 0
    return __builtin_clzll(x);
}

int LeadingZeros(U128 x) { // x != 0
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? LeadingZeros(high) : 64 + LeadingZeros(static_cast<std::uint64_t>(x));
}

// biased must lie in 0 to 0x7fff; a larger value would run into the sign bit.
std::uint16_t EncodeSignExponent(bool negative, int biased) {
    return static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | static_cast<unsigned>(biased));
}

TSoftExtended Zero(bool negative) {
    return TSoftExtended::FromBits(0, EncodeSignExponent(negative, 0));
}

TSoftExtended Infinity(bool negative) {
    return TSoftExtended::FromBits(kIntegerBit, EncodeSignExponent(negative, kMaxBiased));
}

TSoftExtended DefaultNaN() {
    return TSoftExtended::FromBits(kDefaultNaNSignificand, kDefaultNaNSignExponent);
}

TParts Unpack(TSoftExtended x) {
    const bool negative = (x.SignExponent() & 0x8000u) != 0;
    const int biased = x.SignExponent() & 0x7fff;
    const std::uint64_t significand = x.Significand();
    // The shift drops the integer bit, which infinities have set too, so only the fraction tells a
    // NaN from an infinity.
    if (biased == kMaxBiased)
        return {(significand << 1) != 0 ? TKind::NaN : TKind::Infinity, negative, 0, significand};
    if (significand == 0) return {TKind::Zero, negative, 0, 0};
    // A subnormal's exponent field 0 stands for the smallest normal exponent.
    const int shift = LeadingZeros(significand);
    // The normalizing shift is taken off the exponent so the value stays the same. The smallest
    // subnormal, significand 1 with field 0, has shift 63 and gets 1 - 16383 - 63 = -16445.
    const int exponent = (biased == 0 ? 1 : biased) - kBias - shift;
    return {TKind::Finite, negative, exponent, significand << shift};
}

// Rounds significand * 2^(exponent - 127) (top bit set) to the format: nearest, ties to even,
// with gradual underflow and overflow to infinity.
TSoftExtended Pack(bool negative, std::int32_t exponent, U128 significand) {
    int biased = exponent + kBias;
    if (biased >= kMaxBiased) return Infinity(negative);
    // Normally the low 64 of the 128 bits go. Below the normal range one more goes for each
    // missing power of two: exponent -16383 gives biased 0 and drop 65, which leaves the leading 1
    // at bit 62, a subnormal.
    int drop = 64;
    if (biased <= 0) {
        drop += 1 - biased;
        biased = 0;
    }
    if (drop > 128) return Zero(negative); // below half the smallest subnormal
    // Shifting a 128-bit value by 128 is undefined, so that case is spelled out. There the value
    // is at least half the smallest subnormal: exactly half ties to the even 0, anything more
    // rounds up to 1.
    U128 kept = drop == 128 ? 0 : significand >> drop;
    const U128 rest = drop == 128 ? significand : significand & ((U128{1} << drop) - 1);
    const U128 half = U128{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    // Only an all-ones significand gets here: it becomes 2^64, is halved to 2^63 and moves one
    // exponent up, possibly into infinity.
    if (kept >> 64 != 0) { // rounding carried out of the significand
        kept >>= 1;
        ++biased;
        if (biased >= kMaxBiased) return Infinity(negative);
    }
    auto bits = static_cast<std::uint64_t>(kept);
    // Field 0 with the integer bit set would not be the normal encoding of this value, and
    // equality compares encodings bit by bit.
    if (biased == 0 && (bits & kIntegerBit) != 0) biased = 1; // rounded up to the smallest normal
    if (bits == 0) return Zero(negative);
    return TSoftExtended::FromBits(bits, EncodeSignExponent(negative, biased));
}

TSoftExtended Quiet(TSoftExtended nan) {
    return TSoftExtended::FromBits(nan.Significand() | kQuietBit, nan.SignExponent());
}

// The x87's choice between NaN operands: the larger significand, the positive one on a tie.
TSoftExtended PropagateNaN(TSoftExtended a, TSoftExtended b) {
    // At least one operand must be a NaN. Significands are compared before the quiet bit is set,
    // so a quiet NaN wins over a signalling one whatever their payloads.
    if (!IsNaN(a)) return Quiet(b);
    if (!IsNaN(b)) return Quiet(a);
    if (a.Significand() != b.Significand()) return Quiet(a.Significand() > b.Significand() ? a : b);
    return Quiet((a.SignExponent() & 0x8000u) == 0 ? a : b);
}

// Holds for finite parts only: with both top bits set, the exponent decides first and the
// significand only on a tie.
bool MagnitudeBelow(const TParts& a, const TParts& b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// Both finite and non-zero.
TSoftExtended AddFinite(TParts a, TParts b) {
    // With the larger magnitude first, the subtraction below can't go negative and the result
    // takes the sign of a.
    if (MagnitudeBelow(a, b)) std::swap(a, b);
    // The larger at bit 126, the smaller shifted below it with everything it loses kept as one
    // sticky bit: past the 64 bits and the rounding bit, only whether something is left counts.
    const U128 large = U128{a.significand} << 63;
    // Up to 63 places apart the shift loses nothing, as the low 63 bits are empty. Further apart,
    // a subtraction cancels at most one leading bit, so the sticky bit stays well below the
    // rounding bit.
    U128 small = U128{b.significand} << 63;
    // The cases keep both shift counts between 1 and 127: a distance of 0 would shift left by 128,
    // which is undefined, and from 127 on nothing but the sticky bit remains.
    const int apart = a.exponent - b.exponent;
    if (apart >= 127)
        small = 1;
    else if (apart > 0)
        small = (small >> apart) | ((small << (128 - apart)) != 0 ? 1 : 0);
    const U128 sum = a.negative == b.negative ? large + small : large - small;
    if (sum == 0) return Zero(false); // x - x is +0 when rounding to nearest
    const int shift = LeadingZeros(sum);
    // Bit 126 carries the weight of a.exponent, hence the + 1. For 1 + 1 the sum is 2^127, shift
    // is 0 and the exponent becomes 1, giving 2.
    return Pack(a.negative, a.exponent + 1 - shift, sum << shift);
}

TSoftExtended Add(TSoftExtended x, TSoftExtended y) {
    const TParts a = Unpack(x);
    const TParts b = Unpack(y);
    // NaNs must go first, since the tests below would otherwise return the other operand, an
    // infinity for instance.
    if (a.kind == TKind::NaN || b.kind == TKind::NaN) return PropagateNaN(x, y);
    if (a.kind == TKind::Infinity) {
        if (b.kind == TKind::Infinity && a.negative != b.negative) return DefaultNaN();
        return x;
    }
    if (b.kind == TKind::Infinity) return y;
    // Two zeros add to -0 only when both are negative. A zero beside a finite value returns that
    // value unrounded.
    if (a.kind == TKind::Zero) return b.kind == TKind::Zero ? Zero(a.negative && b.negative) : y;
    if (b.kind == TKind::Zero) return x;
    return AddFinite(a, b);
}

} // namespace

TSoftExtended::TSoftExtended(std::int64_t value) {
    if (value == 0) return;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for -2^63, whose magnitude 2^63 has no signed
    // 64-bit form.
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    const int shift = LeadingZeros(magnitude);
    significand_ = magnitude << shift;
    // Bit 63 has weight 2^63 before the shift. For 5, shift is 61 and the exponent 2: 1.25 * 4.
    signExponent_ = EncodeSignExponent(negative, kBias + 63 - shift);
}

TSoftExtended::TSoftExtended(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    const std::uint64_t fraction = bits & 0xfffffffffffffu;
    if (biased == 0x7ff) {
        // The 52 fraction bits move up to end just below the integer bit. A NaN keeps its payload
        // and gains the quiet bit.
        significand_ = kIntegerBit | (fraction << 11) | (fraction != 0 ? kQuietBit : 0);
        signExponent_ = EncodeSignExponent(negative, kMaxBiased);
    } else if (biased == 0) {
        if (fraction == 0) {
            signExponent_ = EncodeSignExponent(negative, 0);
            return;
        }
        // A double's subnormal is fraction * 2^-1074, well inside this format's normal range, so
        // it is normalized here and keeps all its bits.
        const int shift = LeadingZeros(fraction);
        significand_ = fraction << shift;
        signExponent_ = EncodeSignExponent(negative, kBias + (63 - shift) - 1074);
    } else {
        significand_ = kIntegerBit | (fraction << 11);
        signExponent_ = EncodeSignExponent(negative, biased - 1023 + kBias);
    }
}

TSoftExtended::TSoftExtended(long double value) {
#if __LDBL_MANT_DIG__ == 64
    // The significand comes first in memory, the sign and exponent after it; the padding behind
    // these ten bytes is not read.
    std::memcpy(&significand_, &value, sizeof significand_);
    std::memcpy(&signExponent_, reinterpret_cast<const char*>(&value) + sizeof significand_,
                sizeof signExponent_);
#elif __LDBL_MANT_DIG__ == 113
    U128 bits;
    std::memcpy(&bits, &value, sizeof bits);
    *this = FromBinary128(bits);
#elif __LDBL_MANT_DIG__ == 53
    *this = TSoftExtended(static_cast<double>(value));
#else
#error "no conversion from this long double format"
#endif
}

// Takes the bits unchecked: the caller must pass a valid encoding, with the integer bit set
// whenever the exponent field is not 0.
TSoftExtended TSoftExtended::FromBits(std::uint64_t significand, std::uint16_t signExponent) {
    TSoftExtended x;
    x.significand_ = significand;
    x.signExponent_ = signExponent;
    return x;
}

TSoftExtended TSoftExtended::FromBinary128(U128 bits) {
    // The x87's exponent bias; the 113-bit significand is rounded to 64.
    const bool negative = (bits >> 127) != 0;
    const int biased = static_cast<int>(bits >> 112) & 0x7fff;
    const U128 fraction = bits & ((U128{1} << 112) - 1);
    if (biased == kMaxBiased) {
        // The top 63 of the 112 fraction bits. The quiet bit added below also keeps a NaN whose
        // payload lies only in the lost bits from turning into an infinity.
        const auto payload = static_cast<std::uint64_t>(fraction >> 49);
        return FromBits(kIntegerBit | payload | (fraction != 0 ? kQuietBit : 0),
                        EncodeSignExponent(negative, kMaxBiased));
    }
    if (biased == 0 && fraction == 0) return Zero(negative);
    const U128 significand = biased == 0 ? fraction : fraction | (U128{1} << 112);
    const int shift = LeadingZeros(significand);
    // Both formats share one bias. A normal number's leading 1 is at bit 112, so shift is 15 and
    // the exponent needs no correction; a subnormal's larger shift lowers it.
    return Pack(negative, (biased == 0 ? 1 : biased) - kBias + (15 - shift), significand << shift);
}

TSoftExtended::operator double() const {
    const TParts p = Unpack(*this);
    const std::uint64_t sign = p.negative ? std::uint64_t{1} << 63 : 0;
    std::uint64_t bits = sign;
    switch (p.kind) {
    case TKind::Zero:
        break;
    case TKind::Infinity:
        bits |= std::uint64_t{0x7ff} << 52;
        break;
    case TKind::NaN: // quiet, the payload cut to its top 51 bits
        bits |= std::uint64_t{0x7ff8} << 48 | ((p.significand >> 11) & 0xfffffffffffffu);
        break;
    case TKind::Finite: {
        int biased = p.exponent + 1023;
        if (biased >= 0x7ff) {
            bits |= std::uint64_t{0x7ff} << 52;
            break;
        }
        // 64 significand bits become 53, and fewer below the double's normal range, as in Pack.
        int drop = 11;
        if (biased <= 0) {
            drop += 1 - biased;
            biased = 0;
        }
        if (drop > 64) break; // below half the smallest subnormal
        // Widened to 128 bits because drop can be 64, which a 64-bit shift doesn't allow. For
        // 2^-1075 drop is 64 and the rest exactly half, so it ties to 0.
        const U128 significand = p.significand;
        U128 kept = significand >> drop;
        const U128 rest = significand & ((U128{1} << drop) - 1);
        const U128 half = U128{1} << (drop - 1);
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
        // A carry to 2^53 moves one exponent up; a subnormal that reaches bit 52 has become the
        // smallest normal and needs field 1.
        if (kept >> 53 != 0) {
            kept >>= 1;
            ++biased;
        } else if (biased == 0 && (kept >> 52) != 0) {
            biased = 1;
        }
        // Tested again because the carry can push the largest finite exponent to 0x7ff. The mask
        // in the other branch removes the leading 1, which a double doesn't store.
        if (biased >= 0x7ff)
            bits |= std::uint64_t{0x7ff} << 52;
        else
            bits |= static_cast<std::uint64_t>(biased) << 52 |
                    (static_cast<std::uint64_t>(kept) & 0xfffffffffffffu);
        break;
    }
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TSoftExtended operator+(TSoftExtended a, TSoftExtended b) {
    return Add(a, b);
}

TSoftExtended operator-(TSoftExtended a, TSoftExtended b) {
    if (IsNaN(b)) return PropagateNaN(a, b); // the NaN keeps its sign
    // Flipping the sign gives the zero rules of subtraction too: 1 - 1 is +0, and -0 - +0 is -0.
    return Add(a, -b);
}

TSoftExtended operator*(TSoftExtended x, TSoftExtended y) {
    const TParts a = Unpack(x);
    const TParts b = Unpack(y);
    if (a.kind == TKind::NaN || b.kind == TKind::NaN) return PropagateNaN(x, y);
    const bool negative = a.negative != b.negative;
    if (a.kind == TKind::Infinity || b.kind == TKind::Infinity) {
        if (a.kind == TKind::Zero || b.kind == TKind::Zero) return DefaultNaN();
        return Infinity(negative);
    }
    if (a.kind == TKind::Zero || b.kind == TKind::Zero) return Zero(negative);
    U128 product = U128{a.significand} * b.significand;
    // Two significands with their top bits set multiply to at least 2^126, so one place is enough
    // to normalize. The product is exact and needs no sticky bit. For 1.5 * 1.5 bit 127 is set and
    // the exponent becomes 1: 1.125 * 2.
    const int shift = (product >> 127) != 0 ? 0 : 1;
    product <<= shift;
    return Pack(negative, a.exponent + b.exponent + 1 - shift, product);
}

TSoftExtended operator/(TSoftExtended x, TSoftExtended y) {
    const TParts a = Unpack(x);
    const TParts b = Unpack(y);
    if (a.kind == TKind::NaN || b.kind == TKind::NaN) return PropagateNaN(x, y);
    const bool negative = a.negative != b.negative;
    if (a.kind == TKind::Infinity)
        return b.kind == TKind::Infinity ? DefaultNaN() : Infinity(negative);
    if (b.kind == TKind::Infinity) return Zero(negative);
    // A finite value over zero is an infinity with the combined sign; only zero over zero is
    // invalid.
    if (b.kind == TKind::Zero) return a.kind == TKind::Zero ? DefaultNaN() : Infinity(negative);
    if (a.kind == TKind::Zero) return Zero(negative);
    // 66 or 67 quotient bits: the 64 kept, the rounding bit, and the remainder as sticky bit.
    const U128 numerator = U128{a.significand} << 64;
    U128 quotient = numerator / b.significand;
    // Two more quotient bits come from the remainder by long division. It is below 2^64, so four
    // times it still fits, and extra ends up between 0 and 3.
    U128 remainder = (numerator % b.significand) << 2;
    const U128 divisor = b.significand;
    std::uint32_t extra = 0;
    if (remainder >= 2 * divisor) {
        remainder -= 2 * divisor;
        extra = 2;
    }
    if (remainder >= divisor) {
        remainder -= divisor;
        extra += 1;
    }
    quotient = (quotient << 2) | extra;
    const int shift = LeadingZeros(quotient);
    // The shift is 61 or 62, so the lowest bit is empty and free for the sticky bit.
    quotient = (quotient << shift) | (remainder != 0 ? 1 : 0);
    // For 1 / 1 the quotient is 2^66, shift is 61 and the exponent 0. For 1 / 3 shift is 62 and
    // the exponent -2: 1.333 * 2^-2.
    return Pack(negative, a.exponent - b.exponent + 61 - shift, quotient);
}

bool operator==(TSoftExtended x, TSoftExtended y) {
    const TParts a = Unpack(x);
    const TParts b = Unpack(y);
    if (a.kind == TKind::NaN || b.kind == TKind::NaN) return false;
    if (a.kind == TKind::Zero && b.kind == TKind::Zero) return true;
    // Comparing bits is enough once NaNs and zeros are settled, because any other value has a
    // single encoding.
    return x.significand_ == y.significand_ && x.signExponent_ == y.signExponent_;
}

bool operator<(TSoftExtended x, TSoftExtended y) {
    const TParts a = Unpack(x);
    const TParts b = Unpack(y);
    if (a.kind == TKind::NaN || b.kind == TKind::NaN) return false;
    if (a.kind == TKind::Zero && b.kind == TKind::Zero) return false;
    if (a.negative != b.negative) return a.negative;
    // Same sign: the encodings order the magnitudes, subnormals and infinities included.
    const auto magnitude = [](TSoftExtended v) {
        // The exponent sits above the significand, so one integer comparison weighs it first.
        return U128{static_cast<std::uint64_t>(v.signExponent_ & 0x7fffu)} << 64 | v.significand_;
    };
    // Swapped for negatives, where the larger magnitude is the smaller number: -3 < -2.
    return a.negative ? magnitude(y) < magnitude(x) : magnitude(x) < magnitude(y);
}

TSoftExtended WholeTowardZero(TSoftExtended x) {
    const TParts p = Unpack(x);
    if (p.kind == TKind::NaN) return Quiet(x);
    // From exponent 63 up the lowest significand bit is worth at least 1, so there is no fraction;
    // zeros and infinities also return unchanged.
    if (p.kind != TKind::Finite || p.exponent >= 63) return x;
    if (p.exponent < 0) return Zero(p.negative);
    // For 2.5 the exponent is 1, so the low 62 bits are fraction; clearing them leaves 2. The
    // integer bit stays, so no renormalizing is needed.
    const std::uint64_t fractionMask = (std::uint64_t{1} << (63 - p.exponent)) - 1;
    return TSoftExtended::FromBits(x.significand_ & ~fractionMask, x.signExponent_);
}

TSoftExtended WholeToEven(TSoftExtended x) {
    const TParts p = Unpack(x);
    if (p.kind == TKind::NaN) return Quiet(x);
    if (p.kind != TKind::Finite || p.exponent >= 63) return x;
    // Magnitudes below a half round to zero and keep their sign. Exponent -1, from 0.5 up to 1,
    // goes on with drop 64: 0.5 ties to 0 and 0.75 becomes 1.
    if (p.exponent < -1) return Zero(p.negative);
    const int drop = 63 - p.exponent; // 1 to 64
    std::uint64_t kept = drop == 64 ? 0 : p.significand >> drop;
    const std::uint64_t rest =
        drop == 64 ? p.significand : p.significand & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    // 2.5 has kept 2 and a rest of exactly half, so it stays 2; 3.5 has the odd kept 3 and becomes
    // 4.
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    if (kept == 0) return Zero(p.negative);
    // Normalizing afresh also absorbs a carry into a higher bit, as when 3 becomes 4.
    const int shift = LeadingZeros(kept);
    return TSoftExtended::FromBits(kept << shift,
                                   EncodeSignExponent(p.negative, kBias + 63 - shift));
}

std::int64_t WholeToInt64(TSoftExtended x) {
    const TParts p = Unpack(x);
    if (p.kind != TKind::Finite || p.exponent < 0) return 0;
    // The exponent must not exceed 63, or the shift count would be negative. For -2^63 the shift
    // is 0, and negating 2^63 in unsigned arithmetic gives the bits of the smallest integer.
    const std::uint64_t magnitude = p.significand >> (63 - p.exponent);
    return static_cast<std::int64_t>(p.negative ? std::uint64_t{0} - magnitude : magnitude);
}

} // namespace dotforge::arith
