/*
 * Checks that decoding UTF-8 at a byte offset gives the code point and its length in bytes, or
 * nothing when the bytes are malformed. A table of accepted and refused sequences is read from
 * offset 0, and a separate test starts part-way into a string.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dotforge {
namespace {

struct TDecoding {
    const char* name;
    std::string bytes;
    std::optional<char32_t> value; // nullopt: refused
    std::size_t length = 0;
};

void PrintTo(const TDecoding& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decoding : public ::testing::TestWithParam<TDecoding> {};

TEST_P(Utf8Decoding, ReadsTheFirstCodePoint) {
    const TDecoding& c = GetParam();
    const std::optional<TCodePoint> decoded = DecodeUtf8At(c.bytes, 0);
    // Stops on a mismatch, so past the next line both optionals hold a value and can be
    // dereferenced.
    ASSERT_EQ(decoded.has_value(), c.value.has_value());
    if (!decoded) return;
    EXPECT_EQ(decoded->value, *c.value);
    EXPECT_EQ(decoded->length, c.length);
}

// StrayContinuation is split in two literals because \x80A would be read as one hex escape.
// EndsWithin is the arrow without its last byte; MissingContinuation has 0x28 where a continuation
// byte belongs.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    ::testing::Values(TDecoding{"Ascii", "Ab", U'A', 1}, TDecoding{"TwoBytes", "\xC3\xA9", U'é', 2},
                      TDecoding{"ThreeBytes", "\xE2\x86\x92", U'→', 3},
                      TDecoding{"FourBytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
                      TDecoding{"StrayContinuation",
                                "\x80"
                                "A",
                                std::nullopt},
                      TDecoding{"NoSuchLead", "\xF8\x80\x80\x80\x80", std::nullopt},
                      TDecoding{"EndsWithin", "\xE2\x86", std::nullopt},
                      TDecoding{"MissingContinuation", "\xE2\x28\xA1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Decoding, StartsWhereAsked) {
    const std::optional<TCodePoint> decoded = DecodeUtf8At("a\xC3\xA9", 1);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->value, U'é');
}

} // namespace
} // namespace dotforge
