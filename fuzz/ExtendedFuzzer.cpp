// The software extended type against the x87 on fuzzer-chosen bits: one byte picks the operation,
// then two operands of ten bytes each, as the x87 stores them. Any difference aborts with the
// operands.

#include "testsupport/ExtendedCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using namespace dotforge::arith::check;

TOperand Operand(const std::uint8_t* bytes) {
    TOperand x{};
    std::memcpy(&x.significand, bytes, sizeof x.significand);
    std::memcpy(&x.signExponent, bytes + sizeof x.significand, sizeof x.signExponent);
    return Canonical(x);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 21) return 0;
    const TOperation operation = kOperations[data[0] % std::size(kOperations)];
    const std::string wrong = Disagreement(operation, Operand(data + 1), Operand(data + 11));
    if (wrong.empty()) return 0;
    std::fprintf(stderr, "%s: %s\n", Name(operation), wrong.c_str());
    std::abort();
}
