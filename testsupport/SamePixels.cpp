/*
 * Compares two pictures and reports the first reason they differ as a GoogleTest result. The
 * TPicture overload settles whether both, one or neither has a bitmap, and passes two present
 * bitmaps on to the TBitmap overload. That one checks the sizes, then scans row by row from the
 * top and stops at the first unequal colour.
 */
#include "testsupport/SamePixels.h"

#include <ostream>

namespace dotforge::testing {

namespace {

// Wraps a colour just for printing. The casts matter: a byte-sized channel would otherwise be
// streamed as a character.
struct TShownColour {
    TDibColor colour;

    friend std::ostream& operator<<(std::ostream& os, TShownColour c) {
        return os << "(r " << int(c.colour.r) << ", g " << int(c.colour.g) << ", b "
                  << int(c.colour.b) << ")";
    }
};

} // namespace

::testing::AssertionResult SamePixels(const TBitmap& expected, const TBitmap& actual) {
    // Has to come before the loops, which take their bounds from expected alone and read actual at
    // the same positions.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height())
        return ::testing::AssertionFailure()
               << "sizes differ: expected " << expected.Width() << " x " << expected.Height()
               << ", got " << actual.Width() << " x " << actual.Height();
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) {
            const TDibColor e = expected.GetColor(x, y);
            const TDibColor a = actual.GetColor(x, y);
            if (e != a)
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y << "): expected "
                       << TShownColour{e} << ", got " << TShownColour{a};
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePixels(const TPicture& expected, const TPicture& actual) {
    if (!expected.HasBitmap() || !actual.HasBitmap()) {
        if (expected.HasBitmap() == actual.HasBitmap()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << (expected.HasBitmap() ? "expected a bitmap, got none"
                                        : "expected no bitmap, got one");
    }
    // Both bitmaps exist here, so the dereferences are valid.
    return SamePixels(*expected.Bitmap(), *actual.Bitmap());
}

} // namespace dotforge::testing
