// The software extended type against the x87, ten million operand pairs per operation, with a
// fresh seed every run. A failing run prints its seed; DOTFORGE_SOFT_EXTENDED_SEED replays it.

#include "ExtendedOperands.h"
#include "testsupport/ExtendedCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#ifndef DOTFORGE_PAIRS_PER_OPERATION
#define DOTFORGE_PAIRS_PER_OPERATION 10000000
#endif

namespace dotforge::arith::check {

void PrintTo(TOperation operation, std::ostream* out) {
    *out << Name(operation);
}

namespace {

std::uint64_t Seed() {
    if (const char* given = std::getenv("DOTFORGE_SOFT_EXTENDED_SEED"))
        return std::stoull(given, nullptr, 0);
    std::random_device device;
    return std::uint64_t{device()} << 32 | device();
}

class SoftExtendedAgreesWithX87 : public testing::TestWithParam<TOperation> {};

TEST_P(SoftExtendedAgreesWithX87, OnBiasedRandomOperands) {
    const std::uint64_t seed = Seed();
    TOperandSource source(seed);
    int reported = 0;
    for (long pair = 0; pair < DOTFORGE_PAIRS_PER_OPERATION && reported < 10; ++pair) {
        const auto [a, b] = source.Next(GetParam());
        const std::string wrong = Disagreement(GetParam(), a, b);
        if (wrong.empty()) continue;
        ADD_FAILURE() << wrong << " [DOTFORGE_SOFT_EXTENDED_SEED=" << seed << "]";
        ++reported;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftExtendedAgreesWithX87, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<TOperation>& info) {
                             return std::string(Name(info.param));
                         });

} // namespace
} // namespace dotforge::arith::check
