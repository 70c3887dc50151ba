// The helpers decide whether other tests pass: a comparison that misses a difference, or a
// folder left behind, would go unnoticed everywhere else.

#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace dotforge::testing {
namespace {

namespace fs = std::filesystem;

// The initializers run blue, green, red: the last_pixel case expects kInk to print as r 30, g 20,
// b 10. kOther is one step of red away, the smallest difference a comparison could miss.
constexpr TDibColor kInk{10, 20, 30};
constexpr TDibColor kOther{10, 20, 31};

// The palette holds both test colours, so a pf8bit bitmap can show exactly the colours a pf24bit
// one does. Entry 0 stays at the default colour and is not used by the cases.
TBitmap Filled(int width, int height, TPixelFormat format = TPixelFormat::pf24bit) {
    TBitmap bitmap(width, height, format);
    bitmap.Palette() = {TDibColor{}, kInk, kOther};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y, kInk);
    return bitmap;
}

// Works on its own copy, taken by value, and paints each listed (x, y) in kOther.
TBitmap With(TBitmap bitmap, std::initializer_list<std::pair<int, int>> changed) {
    for (auto [x, y] : changed)
        bitmap.SetColor(x, y, kOther);
    return bitmap;
}

struct TCompareCase {
    const char* name;
    TPicture expected;
    TPicture actual;
    std::optional<std::string> failure; // a part of the message; none: the same

    // GoogleTest prints the parameter of a failing case through this, so the report shows the name
    // instead of raw bytes.
    friend void PrintTo(const TCompareCase& c, std::ostream* os) { *os << c.name; }
};

class SamePixelsTest : public ::testing::TestWithParam<TCompareCase> {};

TEST_P(SamePixelsTest, FindsTheFirstDifference) {
    const TCompareCase& c = GetParam();
    const ::testing::AssertionResult result = SamePixels(c.expected, c.actual);
    if (!c.failure) {
        EXPECT_TRUE(result) << result.message();
        return;
    }
    // Must stop here on an unexpected success, since there would be no message to search.
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(*c.failure), std::string::npos)
        << result.message();
}

// The changed pixels are chosen to expose wrong loops. (3, 2) is the last pixel of a 4 x 3 bitmap,
// so a loop ending one early misses it. With (0, 2) and (3, 1) both changed, a scan by rows meets
// (3, 1) first, while a scan by columns would report (0, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, SamePixelsTest,
    ::testing::Values(
        TCompareCase{"equal", TPicture(Filled(4, 3)), TPicture(Filled(4, 3)), std::nullopt},
        TCompareCase{"other_format_same_colours", TPicture(Filled(4, 3)),
                     TPicture(Filled(4, 3, TPixelFormat::pf8bit)), std::nullopt},
        TCompareCase{"last_pixel", TPicture(Filled(4, 3)), TPicture(With(Filled(4, 3), {{3, 2}})),
                     "at (3, 2): expected (r 30, g 20, b 10), got (r 31, g 20, b 10)"},
        TCompareCase{"first_in_row_order", TPicture(Filled(4, 3)),
                     TPicture(With(Filled(4, 3), {{0, 2}, {3, 1}})), "at (3, 1)"},
        TCompareCase{"wider", TPicture(Filled(4, 3)), TPicture(Filled(5, 3)),
                     "expected 4 x 3, got 5 x 3"},
        TCompareCase{"taller", TPicture(Filled(4, 3)), TPicture(Filled(4, 2)),
                     "expected 4 x 3, got 4 x 2"},
        TCompareCase{"neither_has_a_bitmap", TPicture(), TPicture(), std::nullopt},
        TCompareCase{"bitmap_missing", TPicture(Filled(1, 1)), TPicture(), "got none"},
        TCompareCase{"bitmap_unexpected", TPicture(), TPicture(Filled(1, 1)), "got one"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TempFolderTest, IsRemovedWithItsContentsEvenWhenMadeReadOnly) {
    // Declared outside the block, because the path is needed after the folder object is gone.
    fs::path kept;
    {
        TTempFolder folder;
        kept = folder.Path();
        ASSERT_TRUE(fs::is_directory(kept));
        EXPECT_EQ(folder.File("a.bmp"), kept / "a.bmp");
        std::ofstream(folder.File("a.bmp")) << "x";
        fs::create_directory(folder.File("inner"));
        std::ofstream(folder.File("inner") / "b.png") << "y";
        // Without write permission on the folder, an ordinary user cannot remove its entries, so
        // the destructor has to restore it before deleting.
        fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(kept));
}

// Both folders are alive at once, so neither can pass by reusing a name the other has given up.
TEST(TempFolderTest, EachIsNewAndEmpty) {
    TTempFolder a;
    TTempFolder b;
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_TRUE(fs::is_empty(a.Path()));
}

} // namespace
} // namespace dotforge::testing
