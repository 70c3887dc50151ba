#pragma once

// Operand pairs for the differential check, drawn where soft floats go wrong: ties and carries
// at the rounding bit, cancellation, exponents at both ends of the range, results that fall to
// subnormals or overflow, and values near the integer and double limits.

#include "testsupport/ExtendedCheck.h"

#include <cstdint>
#include <utility>

namespace dotforge::arith::check {

class TOperandSource {
  public:
    explicit TOperandSource(std::uint64_t seed) : state_(seed) {}

    std::pair<TOperand, TOperand> Next(TOperation operation);

  private:
    std::uint64_t Bits();
    std::uint64_t Below(std::uint64_t n) { return Bits() % n; }
    std::int32_t Between(std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(Below(static_cast<std::uint64_t>(high - low + 1)));
    }

    std::uint64_t Significand();
    std::int32_t Exponent(); // biased
    TOperand Special();
    TOperand Any();
    TOperand Partner(TOperation operation, TOperand a);
    TOperand WholeCandidate();
    TOperand DoubleEdge();
    TOperand IntegerBits();
    std::pair<TOperand, TOperand> Binary128();

    std::uint64_t state_;
};

} // namespace dotforge::arith::check
