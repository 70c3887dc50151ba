// Text to depth through the installed default font.

#include "scene/TextDepth.h"
#include "scene/SceneErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace dotforge::scene {
namespace {

// The sizes the tests expect, 360 and 180 pixels, are 0.9 of these two and have to change with
// them.
constexpr int kWidth = 400;
constexpr int kHeight = 200;

// An unequal channel is recorded as a failure but does not stop the test. InkOf reads through
// here, so each picture it measures is checked for grey at every pixel.
int Grey(const TBitmap& picture, int x, int y) {
    const TDibColor c = picture.GetColor(x, y);
    EXPECT_TRUE(c.r == c.g && c.g == c.b);
    return c.r;
}

// The edges start inside out, so the first ink pixel sets all four; a picture without ink keeps
// right and bottom at -1. Right and bottom are inclusive, hence the + 1 wherever a width or height
// is worked out.
struct TInk {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    int full = 0;          // pixels at 255
    int between = 0;       // pixels neither 0 nor 255
    std::vector<int> rows; // ink pixels in each row
};

TInk InkOf(const TBitmap& picture) {
    TInk ink;
    // One entry for each picture row, so rows without ink stay at 0 and can be found as gaps.
    ink.rows.assign(picture.Height(), 0);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const int v = Grey(picture, x, y);
            if (v == 0) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.full += v == 255;
            ink.between += v != 255;
            ++ink.rows[y];
        }
    return ink;
}

TEST(TextDepth, FlatLettersFillTheirShareCentred) {
    const TTextDepth text = TextDepthPicture("HELLO", kWidth, kHeight, {});
    const TInk ink = InkOf(text.picture);
    // A wide word meets the width first: 0.9 of 400 pixels, centred.
    EXPECT_NEAR(ink.right - ink.left + 1, 360, 2);
    // With the inclusive right edge moved out by one, ink from 20 to 379 has its centre at exactly
    // 200.
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, kWidth / 2.0, 1.5);
    EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, kHeight / 2.0, 1.5);
    // Flat letters are 255 throughout their body, so the values in between should come only from
    // the smoothed edges.
    EXPECT_GT(ink.full, 5 * ink.between);
    EXPECT_THAT(text.font, ::testing::HasSubstr("DejaVu Sans"));
    EXPECT_THAT(text.font, ::testing::HasSubstr("Bold"));
}

TEST(TextDepth, ALineBreakStacksTheLines) {
    const TInk one = InkOf(TextDepthPicture("HI", kWidth, kHeight, {}).picture);
    const TInk two = InkOf(TextDepthPicture("HI\nHI", kWidth, kHeight, {}).picture);
    // Two lines meet the height: 0.9 of 200 pixels, with an empty band between them.
    EXPECT_NEAR(two.bottom - two.top + 1, 180, 2);
    // Looks only from the first to the last ink row; the blank margins above and below would
    // otherwise pass for a gap. The single line is checked the same way and must have none, which
    // shows that the gap comes from the line break.
    EXPECT_TRUE(std::any_of(two.rows.begin() + two.top, two.rows.begin() + two.bottom,
                            [](int n) { return n == 0; }));
    EXPECT_EQ(std::count(one.rows.begin() + one.top, one.rows.begin() + one.bottom, 0), 0);
}

TEST(TextDepth, RoundLettersRiseFromTheBaseToTheirMiddle) {
    constexpr int kBase = 64;
    const TBitmap picture =
        TextDepthPicture("I", kWidth, kHeight, {.profile = TTextProfile::Round, .base = kBase})
            .picture;
    // Across the stem at mid-height: up from the edge to 255 in the middle and down again.
    std::vector<int> row;
    // The letter is one upright stem, so the non-zero pixels of this row form a single run from
    // its left edge to its right.
    for (int x = 0; x < kWidth; ++x)
        if (Grey(picture, x, kHeight / 2) != 0) row.push_back(Grey(picture, x, kHeight / 2));
    ASSERT_GT(row.size(), 10U);
    const auto peak = std::max_element(row.begin(), row.end());
    EXPECT_GE(*peak, 250);
    EXPECT_TRUE(std::is_sorted(row.begin(), peak));
    // The reversed range runs from the right edge inwards and ends with the peak itself. Equal
    // neighbours count as sorted, so a flat top several pixels wide passes.
    EXPECT_TRUE(std::is_sorted(row.rbegin(), std::make_reverse_iterator(peak)));
    // The outermost pixels may be partly covered, so they have only an upper limit, 64 + 30 = 94.
    // A stem that began at full height would exceed it.
    EXPECT_LE(row.front(), kBase + 30);
    EXPECT_LE(row.back(), kBase + 30);
    // The first full pixels inside the edge are at least the base.
    EXPECT_GE(row[1], kBase);
}

// The profile may change how high the letters rise but not which area they cover, so the ink's
// four edges must agree to the pixel.
TEST(TextDepth, ProfilesShareTheirInk) {
    const TInk flat = InkOf(TextDepthPicture("Ag", kWidth, kHeight, {}).picture);
    const TInk round =
        InkOf(TextDepthPicture("Ag", kWidth, kHeight, {.profile = TTextProfile::Round}).picture);
    EXPECT_EQ(flat.left, round.left);
    EXPECT_EQ(flat.right, round.right);
    EXPECT_EQ(flat.top, round.top);
    EXPECT_EQ(flat.bottom, round.bottom);
}

// The message is only a part of the expected text, and the name becomes the test's name.
struct TRefusal {
    const char* name;
    std::string text;
    std::string pattern;
    const char* message;
};

void PrintTo(const TRefusal& c, std::ostream* os) {
    *os << c.name;
}

class TextRefusal : public ::testing::TestWithParam<TRefusal> {};

TEST_P(TextRefusal, SaysWhy) {
    const TRefusal& c = GetParam();
    EXPECT_THAT([&] { TextDepthPicture(c.text, kWidth, kHeight, {.fontPattern = c.pattern}); },
                ::testing::ThrowsMessage<ESceneError>(::testing::HasSubstr(c.message)));
}

// Spaces and line breaks alone are not empty text but leave nothing to draw, so they have a
// message of their own. Of the two UTF-8 cases, one ends after a lead byte and the other has 0x28
// where a continuation byte must stand.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRefusal,
    ::testing::Values(TRefusal{"Empty", "", kDefaultFontPattern, "empty"},
                      TRefusal{"OnlySpaces", "  \n \t", kDefaultFontPattern, "no ink"},
                      TRefusal{"NotUtf8", "A\xC3", kDefaultFontPattern, "UTF-8"},
                      TRefusal{"BrokenUtf8", "A\xE2\x28\xA1", kDefaultFontPattern, "UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown family is no error: another font draws the text and its name is reported.
// MatchedFontName must give the same name for the same pattern without drawing.
TEST(TextDepth, MissingFamilyFallsBackAndSaysWhichFont) {
    const TTextDepth text =
        TextDepthPicture("Hi", kWidth, kHeight, {.fontPattern = "No Such Family Anywhere"});
    EXPECT_GT(InkOf(text.picture).full, 0);
    EXPECT_FALSE(text.font.empty());
    EXPECT_EQ(MatchedFontName("No Such Family Anywhere"), text.font);
}

// The letters take two or three UTF-8 bytes each, so this goes through the decoding that plain
// ASCII text does not need.
TEST(TextDepth, UnicodeLettersDraw) {
    EXPECT_GT(InkOf(TextDepthPicture("Ωé→", kWidth, kHeight, {}).picture).full, 100);
}

} // namespace
} // namespace dotforge::scene
