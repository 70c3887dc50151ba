#include "ExtendedOperands.h"

namespace dotforge::arith::check {
namespace {

constexpr std::int32_t kBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

TOperand Make(bool negative, std::int32_t biased, std::uint64_t significand) {
    const auto clamped = biased < 0 ? 0 : biased > 0x7fff ? 0x7fff : biased;
    return Canonical({significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | clamped)});
}

std::int32_t BiasedOf(TOperand x) {
    return x.signExponent & 0x7fff;
}

} // namespace

std::uint64_t TOperandSource::Bits() { // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

std::uint64_t TOperandSource::Significand() {
    const std::uint64_t random = Bits();
    const int cut = Between(1, 63);
    switch (Below(8)) {
    case 0: // few bits set: exact products, ties one bit below the significand
        return kIntegerBit | (random & ~((std::uint64_t{1} << cut) - 1));
    case 1: // all ones up to a point: a carry runs through the whole significand
        return ~std::uint64_t{0} << Below(12);
    case 2: // exactly one bit past the top, or just around it
        return kIntegerBit | (Below(3) == 0 ? 0 : (std::uint64_t{1} << cut)) | Below(2);
    case 3: // a double's rounding point: a tie, or one either side
        return (random & ~std::uint64_t{0x7ff}) | (0x400 + Between(-1, 1));
    case 4: // a half below the binary point of a whole number
        return (random & ~((std::uint64_t{2} << cut) - 1)) | (std::uint64_t{1} << cut);
    default:
        return random;
    }
}

std::int32_t TOperandSource::Exponent() {
    switch (Below(8)) {
    case 0: // subnormal and smallest normal
        return Between(0, 70);
    case 1: // the largest finite
        return Between(0x7ffe - 70, 0x7ffe);
    case 2: // the double limits, subnormal doubles included
        return kBias + (Below(2) == 0 ? Between(1020, 1026) : Between(-1080, -1018));
    case 3: // the int32 and int64 limits
        return kBias + (Below(2) == 0 ? Between(29, 33) : Between(61, 65));
    case 4:
        return Between(1, 0x7ffe);
    default: // ordinary numbers
        return kBias + Between(-70, 70);
    }
}

TOperand TOperandSource::Special() {
    const bool negative = Below(2) == 0;
    switch (Below(8)) {
    case 0:
        return Make(negative, 0, 0);
    case 1:
        return Make(negative, 0x7fff, kIntegerBit); // infinity
    case 2:                                         // quiet and signalling NaNs with a payload
        return Make(negative, 0x7fff, kIntegerBit | (Bits() >> Between(1, 2)) | 1);
    case 3:
        return Make(negative, 0, Between(1, 3)); // the smallest subnormals
    case 4:
        return Make(negative, 0x7ffe, ~std::uint64_t{0} - Below(3)); // the largest finite
    case 5: // whole numbers at the int32 and int64 limits
        return Make(negative, kBias + (Below(2) == 0 ? 31 : 63), kIntegerBit | Below(3));
    case 6: // the largest double and a little above
        return Make(negative, kBias + 1023, ~std::uint64_t{0} << 11 | Below(0x800));
    default:
        return Make(negative, kBias + Between(-2, 2), kIntegerBit | Below(4) << 61);
    }
}

TOperand TOperandSource::Any() {
    switch (Below(10)) {
    case 0:
        return Canonical({Bits(), static_cast<std::uint16_t>(Bits())});
    case 1:
        return Special();
    default:
        return Make(Below(2) == 0, Exponent(), Significand());
    }
}

// A second operand that meets the first where it hurts: near the same size for sums and
// differences, and where the result lands at an end of the range for products and quotients.
TOperand TOperandSource::Partner(TOperation operation, TOperand a) {
    const bool negative = Below(2) == 0;
    const std::int32_t ea = BiasedOf(a) - kBias;
    switch (operation) {
    case TOperation::Add:
    case TOperation::Subtract:
        if (Below(4) == 0) // cancellation: the same value, a few units off
            return Make(negative, BiasedOf(a), a.significand + Between(-3, 3));
        return Make(negative, BiasedOf(a) + Between(-68, 68), Significand());
    case TOperation::Multiply:
    case TOperation::Divide: {
        std::int32_t target = Between(-40, 40); // the result's exponent
        if (Below(3) == 0)
            target = -kBias - Between(-2, 66);
        else if (Below(2) == 0)
            target = kBias + Between(-2, 2);
        const std::int32_t eb = operation == TOperation::Multiply ? target - ea : ea - target;
        // A power of two moves the first significand, whatever its bits, to the target, so
        // that every pattern meets the subnormal boundary and the overflow.
        return Make(negative, kBias + eb, Below(4) == 0 ? kIntegerBit : Significand());
    }
    default:
        return Any();
    }
}

TOperand TOperandSource::WholeCandidate() {
    return Make(Below(2) == 0, kBias + Between(-3, 66), Significand());
}

TOperand TOperandSource::DoubleEdge() {
    std::uint64_t bits = Bits();
    switch (Below(4)) {
    case 0: // subnormal doubles
        bits &= 0x800fffffffffffffu;
        break;
    case 1: // infinities and NaNs
        bits |= 0x7ff0000000000000u;
        if (Below(4) == 0) bits &= 0xfff0000000000000u;
        break;
    default:
        break;
    }
    return {bits, 0};
}

TOperand TOperandSource::IntegerBits() {
    const int length = Between(0, 64);
    std::uint64_t value = length == 64 ? Bits() : Bits() & ((std::uint64_t{1} << length) - 1);
    if (Below(8) == 0) value = (std::uint64_t{1} << 31) + Between(-2, 2);
    if (Below(2) == 0) value = std::uint64_t{0} - value;
    return {value, 0};
}

// Low and high halves of binary128 bits: the same exponents as the x87's, and the 49 fraction
// bits that rounding drops at a tie, one either side, or all ones to carry.
std::pair<TOperand, TOperand> TOperandSource::Binary128() {
    const std::uint64_t dropped = (std::uint64_t{1} << 49) - 1;
    std::uint64_t low = Bits();
    std::uint64_t high = (Below(2) == 0 ? std::uint64_t{1} << 63 : 0) |
                         static_cast<std::uint64_t>(Exponent()) << 48 | (Bits() & 0xffffffffffffu);
    switch (Below(5)) {
    case 0:
        low = (low & ~dropped) + (std::uint64_t{1} << 48) + Between(-1, 1);
        break;
    case 1:
        low |= dropped;
        high |= Below(2) == 0 ? 0xffffffffffffu : 0;
        break;
    case 2:
        high = Bits();
        break;
    case 3: // infinities and NaNs
        high |= std::uint64_t{0x7fff} << 48;
        if (Below(4) == 0) { // infinity
            low = 0;
            high &= 0xffff000000000000u;
        }
        break;
    default:
        break;
    }
    return {{low, 0}, {high, 0}};
}

std::pair<TOperand, TOperand> TOperandSource::Next(TOperation operation) {
    if (operation == TOperation::FromBinary128) return Binary128();
    TOperand a{};
    switch (operation) {
    case TOperation::Whole:
        a = Below(8) == 0 ? Any() : WholeCandidate();
        break;
    case TOperation::FromDouble:
        a = DoubleEdge();
        break;
    case TOperation::FromInteger:
        a = IntegerBits();
        break;
    default:
        a = Any();
        break;
    }
    return {a, Partner(operation, a)};
}

} // namespace dotforge::arith::check
