#pragma once

// One operation of the software extended type against the x87, on operands given as the x87's
// memory bits. Shared by the differential test and the fuzz target; needs an x87.

#include <cstdint>
#include <string>

namespace dotforge::arith::check {

enum class TOperation {
    Add,
    Subtract,
    Multiply,
    Divide,
    Compare,       // all six comparisons
    ToDouble,      // the first operand stored as a double
    FromDouble,    // the first operand's significand read as a double's bits
    FromInteger,   // the first operand's significand read as an int64 and its low half as an int32
    FromBinary128, // the two significands read as binary128 bits, the first the low half
    Whole,         // trunc, round half to even and the conversion to int64 of the first operand
};
inline constexpr TOperation kOperations[] = {TOperation::Add,           TOperation::Subtract,
                                             TOperation::Multiply,      TOperation::Divide,
                                             TOperation::Compare,       TOperation::ToDouble,
                                             TOperation::FromDouble,    TOperation::FromInteger,
                                             TOperation::FromBinary128, TOperation::Whole};

const char* Name(TOperation operation);

struct TOperand {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

// The integer bit as the exponent implies it: the unnormal encodings, which only a hand-made bit
// pattern holds, become the values they were meant to be.
TOperand Canonical(TOperand x);

// Empty when both types agree to the bit, else what differs, with the operands.
std::string Disagreement(TOperation operation, TOperand a, TOperand b);

} // namespace dotforge::arith::check
