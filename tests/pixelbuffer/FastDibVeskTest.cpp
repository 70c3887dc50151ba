/*
 * Exercises a 24-bit pixel buffer that is reached through a table of row pointers, top row first.
 * SetSize lays out the rows and the table together, SetPixel and GetPixel address single pixels,
 * LoadFromHandle fills the buffer from a bitmap and Draw copies it onto one. Pixels here are
 * addressed as row, then column, whereas TBitmap takes x, then y, so the two orders meet in the
 * loading and drawing tests. Sizes that are refused, and a null handle, must leave the buffer
 * empty.
 */
#include "pixelbuffer/FastDibVesk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dotforge {
namespace {

TEST(FastDibVesk, NewBufferIsEmpty) {
    TFastDIBVesk buffer;
    EXPECT_EQ(buffer.Width(), 0);
    EXPECT_EQ(buffer.Height(), 0);
    EXPECT_FALSE(buffer.HasPixels());
    EXPECT_TRUE(buffer.Scanlines().empty());
}

struct StrideCase {
    int width, height, bytesPerLine;
};

class FastDibVeskSize : public ::testing::TestWithParam<StrideCase> {};

// Each row must start exactly one stride after the row above: 161 pixels make 483 bytes, padded to
// 484, and 2 pixels make 6, padded to 8. The table's size is asserted first because the loop
// indexes it up to the height.
TEST_P(FastDibVeskSize, StrideAndRowTableFollowTheSize) {
    const auto [width, height, bytesPerLine] = GetParam();
    TFastDIBVesk buffer;
    buffer.SetSize(width, height);
    EXPECT_EQ(buffer.Width(), width);
    EXPECT_EQ(buffer.Height(), height);
    ASSERT_EQ(buffer.Scanlines().size(), static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        EXPECT_EQ(buffer.Scanlines()[y], buffer.Scanlines()[0] + y * bytesPerLine);
}

INSTANTIATE_TEST_SUITE_P(Strides, FastDibVeskSize,
                         ::testing::Values(StrideCase{800, 600, 2400}, StrideCase{161, 97, 484},
                                           StrideCase{1, 1, 4}, StrideCase{2, 3, 8}));

TEST(FastDibVesk, PixelBytesLieInBlueGreenRedOrder) {
    TFastDIBVesk buffer;
    buffer.SetSize(4, 2);
    buffer.SetPixel(0, 0, TDibColor{3, 2, 1});
    EXPECT_EQ(buffer.Scanlines()[0][0], 3);
    EXPECT_EQ(buffer.Scanlines()[0][1], 2);
    EXPECT_EQ(buffer.Scanlines()[0][2], 1);
    EXPECT_EQ(buffer.GetPixel(0, 0), (TDibColor{3, 2, 1}));
    // Row 1, column 3: the pixel starts at byte 3 * 3 = 9 of its row, and blue comes first.
    buffer.SetPixel(1, 3, TDibColor{7, 8, 9});
    EXPECT_EQ(buffer.Scanlines()[1][9], 7);
}

// A row of 161 pixels fills bytes 0 to 482, which leaves byte 483 as its only padding. Storing a
// pixel as a whole 32-bit word would overwrite the marker there when the last column is set.
TEST(FastDibVesk, RowPaddingIsNeverWritten) {
    TFastDIBVesk buffer;
    buffer.SetSize(161, 97);
    for (int y = 0; y < 97; ++y)
        buffer.Scanlines()[y][483] = 0xA5;
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < 161; ++x)
            buffer.SetPixel(y, x, TDibColor{1, 2, 3});
    for (int y = 0; y < 97; ++y)
        EXPECT_EQ(buffer.Scanlines()[y][483], 0xA5) << "row " << y;
}

TEST(FastDibVesk, ResizingRebuildsTheRowTable) {
    TFastDIBVesk buffer;
    buffer.SetSize(10, 10);
    buffer.SetSize(3, 5);
    ASSERT_EQ(buffer.Scanlines().size(), 5u);
    // Three pixels need 9 bytes, padded to 12, so row 4 starts at 48. A table left over from the
    // width of 10, with its stride of 32, would put it at 128.
    EXPECT_EQ(buffer.Scanlines()[4], buffer.Scanlines()[0] + 48);
}

// A buffer of the same size is used again: new memory costs a page fault per page.
TEST(FastDibVesk, ResizingToTheSameSizeKeepsTheMemory) {
    TFastDIBVesk buffer;
    buffer.SetSize(4, 3);
    const std::uint8_t* own = buffer.Scanlines()[0];
    buffer.SetSize(4, 3);
    EXPECT_EQ(buffer.Scanlines()[0], own);
}

TEST(FastDibVesk, RefusedSizesLeaveNoPixels) {
    // 1.5e9 columns: a stride that wraps at 32 bits must not be taken for a small one.
    for (const auto& [w, h] :
         {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}, std::pair{1500000000, 1}}) {
        TFastDIBVesk buffer;
        buffer.SetSize(w, h);
        EXPECT_FALSE(buffer.HasPixels()) << w << "x" << h;
        EXPECT_TRUE(buffer.Scanlines().empty());
    }
}

TEST(FastDibVesk, LoadFromNullHandleLeavesAnEmptyBuffer) {
    TFastDIBVesk buffer;
    // Sized first, so that the empty result must come from the load and not from a new buffer.
    buffer.SetSize(5, 5);
    buffer.LoadFromHandle(nullptr);
    EXPECT_EQ(buffer.Width(), 0);
    EXPECT_EQ(buffer.Height(), 0);
    EXPECT_FALSE(buffer.HasPixels());
}

// 160 pixels make rows of 480 bytes, a whole number of words: the last pixel ends the buffer.
TEST(FastDibVesk, LoadFromHandleKeepsTheTopRowFirstAndConvertsPalettes) {
    TBitmap bitmap(160, 97, TPixelFormat::pf8bit);
    // Entry 0 is deliberately not black. Pixels left at index 0 read as {5, 6, 7}, so black at row
    // 50, column 51 can come only from the index beyond the table.
    bitmap.Palette() = {TDibColor{5, 6, 7}, TDibColor{10, 20, 30}, TDibColor{200, 100, 50}};
    bitmap.Row(0)[0] = 1;
    // The last two pixels of the last row differ, so a conversion that stops one pixel short or
    // repeats its neighbour shows up.
    bitmap.Row(96)[158] = 1;
    bitmap.Row(96)[159] = 2;
    bitmap.Row(50)[51] = 7; // beyond the palette: black
    TFastDIBVesk buffer;
    buffer.LoadFromHandle(&bitmap);
    EXPECT_EQ(buffer.Width(), 160);
    EXPECT_EQ(buffer.Height(), 97);
    EXPECT_EQ(buffer.GetPixel(0, 0), (TDibColor{10, 20, 30}));
    EXPECT_EQ(buffer.GetPixel(96, 158), (TDibColor{10, 20, 30}));
    EXPECT_EQ(buffer.GetPixel(96, 159), (TDibColor{200, 100, 50}));
    EXPECT_EQ(buffer.GetPixel(50, 50), (TDibColor{5, 6, 7}));
    EXPECT_EQ(buffer.GetPixel(50, 51), (TDibColor{0, 0, 0}));
    EXPECT_EQ(buffer.GetPixel(50, 52), (TDibColor{5, 6, 7}));
}

TEST(FastDibVesk, DrawOfAnUnsizedBufferDrawsNothing) {
    TBitmap target(4, 4, TPixelFormat::pf24bit);
    target.SetColor(0, 0, {9, 9, 9});
    TFastDIBVesk buffer;
    buffer.Draw(target, 0, 0);
    EXPECT_EQ(target.GetColor(0, 0), (TDibColor{9, 9, 9}));
}

TEST(FastDibVesk, DrawReproducesEveryPixelAndClipsAtTheTarget) {
    TFastDIBVesk buffer;
    buffer.SetSize(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            buffer.SetPixel(
                y, x, TDibColor{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77});

    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        TBitmap same(7, 5, format);
        buffer.Draw(same, 0, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(same.GetColor(x, y), buffer.GetPixel(y, x));
    }
    TBitmap small(4, 3, TPixelFormat::pf24bit);
    // With the origin at column 2, row 1 of a 4 by 3 target, only the buffer's first two columns
    // and first two rows fit. Its pixel in row 1, column 1 therefore lands on the target's last
    // pixel, at x 3, y 2.
    buffer.Draw(small, 2, 1); // partly outside: clipped, never written past the target
    EXPECT_EQ(small.GetColor(2, 1), buffer.GetPixel(0, 0));
    EXPECT_EQ(small.GetColor(3, 2), buffer.GetPixel(1, 1));
    EXPECT_EQ(small.GetColor(0, 0), (TDibColor{0, 0, 0}));
}

} // namespace
} // namespace dotforge
