#include "Arithmetic.h"
#include "FastDivisor.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace dotforge::arith {
namespace {

// Exact for every numerator: the ends of the range, multiples of the divisor and their
// neighbours, and a spread of numbers in between.
TEST(FastDivisor, MatchesDivisionAndRemainder) {
    for (const std::uint32_t divisor :
         {1u, 2u, 3u, 7u, 8u, 90u, 360u, 1000003u, 1u << 28, 0x7fffffffu, 0xffffffffu}) {
        const TFastDivisor fast(divisor);
        std::vector<std::uint32_t> numerators = {0u, 1u, 0x7fffffffu, 0xfffffffeu, 0xffffffffu};
        for (std::uint32_t k : {1u, 2u, 1000u, 0xffffffffu / divisor})
            for (std::uint32_t offset : {-1u, 0u, 1u})
                numerators.push_back(k * divisor + offset);
        // A walk that wraps round the whole range many times, of a fixed length: ended by a
        // bound on the value, it would end only if a wrap happened to land near the top.
        std::uint32_t walk = 12345;
        for (int step = 0; step < 31125; ++step, walk += 2654435761u % 0xfffffu + walk / 7)
            numerators.push_back(walk);
        for (const std::uint32_t n : numerators) {
            ASSERT_EQ(fast.Div(n), n / divisor) << n << " / " << divisor;
            ASSERT_EQ(fast.Mod(n), n % divisor) << n << " % " << divisor;
        }
    }
}

TEST(Arithmetic, RoundGoesToEvenOnTies) {
    EXPECT_EQ(Round(187.5L), 188);
    EXPECT_EQ(Round(182.5L), 182);
    EXPECT_EQ(Round(-2.5L), -2);
    EXPECT_EQ(Round(-3.5L), -4);
    EXPECT_EQ(Round(2.4999L), 2);
}

TEST(Arithmetic, TruncCutsTowardZero) {
    EXPECT_EQ(Trunc(89.999L), 89);
    EXPECT_EQ(Trunc(-4.987L), -4);
    EXPECT_EQ(Trunc64(14013.9L), 14013);
}

TEST(Arithmetic, ConversionsOutsideIntegerRangeAreInvalidOperations) {
    const Extended cases[] = {2147483648.0L, -2147483649.0L,
                              std::numeric_limits<Extended>::infinity(),
                              std::numeric_limits<Extended>::quiet_NaN()};
    for (Extended value : cases) {
        EXPECT_THROW(Trunc(value), EInvalidOp) << static_cast<double>(value);
        EXPECT_THROW(Round(value), EInvalidOp) << static_cast<double>(value);
    }
    EXPECT_EQ(Trunc(-2147483648.9L), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Round(2147483647.4L), std::numeric_limits<std::int32_t>::max());
}

TEST(Arithmetic, FloatingDivisionByZeroRaisesWithTheLibraryWording) {
    try {
        Divide(1, 0);
        FAIL();
    } catch (const EZeroDivide& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    try {
        Divide(0, 0);
        FAIL();
    } catch (const EInvalidOp& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

TEST(Arithmetic, StoringAnExtendedTooLargeForADoubleOverflows) {
    EXPECT_THROW(StoreDouble(1e400L), EOverflow);
    EXPECT_EQ(StoreDouble(1008.0L), 1008.0);
}

TEST(Arithmetic, IntegerStepsWrapAndTruncate) {
    EXPECT_EQ(Mul(65536, 65536), 0);
    EXPECT_EQ(Mul(-7, 3), -21);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 2), -1);
    EXPECT_EQ(Mod(355, 90), 85);
    EXPECT_EQ(Div(std::numeric_limits<std::int32_t>::min(), -1),
              std::numeric_limits<std::int32_t>::min());
    try {
        Mod(5, 0);
        FAIL();
    } catch (const EDivByZero& e) {
        EXPECT_STREQ(e.what(), "Division by zero");
    }
    EXPECT_THROW(Div(5, 0), EDivByZero);
}

TEST(Arithmetic, ExtendedPrecisionIsTheX87Format) {
    // 2^64 + 1 is not representable, 2^63 + 1 is: a 64-bit significand.
    const Extended big = 9223372036854775808.0L;
    EXPECT_NE(big + 1, big);
}

} // namespace
} // namespace dotforge::arith
