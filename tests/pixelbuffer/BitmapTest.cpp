/*
 * Pins down how a bitmap stores its pixels in memory: row padding, size limits, bit order within a
 * byte, rounding of colours and lookups in the colour table. Colours go in through SetColor or as
 * raw bytes through Row, and come back through GetColor or ColoursOfRow, so both the stored layout
 * and the decoding are covered. The picture test adds that a bitmap without pixels is treated as
 * none at all.
 */
#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dotforge {
namespace {

// A row's bits are rounded up to whole bytes and then to a multiple of four: 33 pixels of 1 bit
// need 5 bytes and take 8, while 161 pixels of 24 bits need 483 and take 484.
TEST(Bitmap, StrideIsPaddedToFourBytes) {
    EXPECT_EQ(BitmapStride(1, TPixelFormat::pf1bit), 4);
    EXPECT_EQ(BitmapStride(33, TPixelFormat::pf1bit), 8);
    EXPECT_EQ(BitmapStride(3, TPixelFormat::pf4bit), 4);
    EXPECT_EQ(BitmapStride(5, TPixelFormat::pf8bit), 8);
    EXPECT_EQ(BitmapStride(3, TPixelFormat::pf16bit), 8);
    EXPECT_EQ(BitmapStride(161, TPixelFormat::pf24bit), 484);
    EXPECT_EQ(BitmapStride(3, TPixelFormat::pf32bit), 12);
}

// The first size has 2^40 pixels, a product that no longer fits 32 bits. A negative side throws as
// well, but a zero side is accepted and gives an empty bitmap.
TEST(Bitmap, RefusesSizesBeyondTheLimitBeforeAllocating) {
    EXPECT_THROW(TBitmap(1 << 20, 1 << 20, TPixelFormat::pf24bit), std::length_error);
    EXPECT_THROW(TBitmap(-1, 5, TPixelFormat::pf24bit), std::length_error);
    EXPECT_TRUE(TBitmap(0, 5, TPixelFormat::pf24bit).Empty());
}

// Every format must give back what it stores, to its own precision.
TEST(Bitmap, ColoursSurviveEachFormat) {
    struct Case {
        TPixelFormat format;
        TDibColor in, out;
    };
    // Channels with 5 or 6 bits lose their low bits, and the top bits fill the gap on reading. In
    // 15 bits 0x20 is kept as 4 and returns as 32 + 1 = 0x21; in 16 bits 0x80 is kept as 16 and
    // returns as 128 + 4 = 0x84.
    const Case cases[] = {
        {TPixelFormat::pf24bit, {1, 2, 3}, {1, 2, 3}},
        {TPixelFormat::pf32bit, {250, 128, 7}, {250, 128, 7}},
        {TPixelFormat::pf15bit, {255, 0, 255}, {255, 0, 255}},
        {TPixelFormat::pf15bit, {0x10, 0x20, 0x40}, {0x10, 0x21, 0x42}},
        {TPixelFormat::pf16bit, {255, 255, 255}, {255, 255, 255}},
        {TPixelFormat::pf16bit, {0x08, 0x04, 0x80}, {0x08, 0x04, 0x84}},
    };
    for (const Case& c : cases) {
        TBitmap bitmap(3, 2, c.format);
        bitmap.SetColor(2, 1, c.in);
        EXPECT_EQ(bitmap.GetColor(2, 1), c.out) << "format " << static_cast<int>(c.format);
        // The left neighbour must still be black, so a write may not spill into the pixel before
        // it.
        EXPECT_EQ(bitmap.GetColor(1, 1), (TDibColor{0, 0, 0}));
    }
}

TEST(Bitmap, IndexedFormatsPackPixelsHighBitsFirst) {
    TBitmap mono(10, 1, TPixelFormat::pf1bit);
    mono.Palette() = {TDibColor{0, 0, 0}, TDibColor{255, 255, 255}};
    // Neither this colour nor the next is in the table, yet both must land on its white entry.
    mono.SetColor(0, 0, {250, 250, 250});
    mono.SetColor(9, 0, {240, 255, 255});
    EXPECT_EQ(mono.Row(0)[0], 0x80);
    // Pixel 9 is the second pixel of byte 1, so it owns bit 6, which is 0x40.
    EXPECT_EQ(mono.Row(0)[1], 0x40);
    EXPECT_EQ(mono.GetColor(9, 0), (TDibColor{255, 255, 255}));

    TBitmap nibbles(3, 1, TPixelFormat::pf4bit);
    nibbles.Palette().assign(16, TDibColor{});
    nibbles.Palette()[5] = {1, 2, 3};
    nibbles.SetColor(1, 0, {1, 2, 3});
    // Pixel 1 takes the low half of byte 0; pixel 0 holds index 0 in the high half.
    EXPECT_EQ(nibbles.Row(0)[0], 0x05);
    EXPECT_EQ(nibbles.GetColor(1, 0), (TDibColor{1, 2, 3}));
}

// The row copy is what GetColor gives pixel by pixel, in every format, with indices past a short
// colour table reading black.
TEST(Bitmap, ColoursOfRowAreEachPixelsColour) {
    const TPixelFormat formats[] = {
        TPixelFormat::pf1bit,  TPixelFormat::pf4bit,  TPixelFormat::pf8bit, TPixelFormat::pf15bit,
        TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit};
    for (const TPixelFormat format : formats) {
        // The width of 37 ends a row inside a byte for both 1 and 4 bits, which exercises the
        // leftover pixels of a row copy.
        TBitmap bitmap(37, 2, format);
        bitmap.Palette() = {TDibColor{1, 2, 3}, TDibColor{40, 50, 60}, TDibColor{7, 8, 9}};
        // The cast keeps the low 8 bits, so i = 7 gives 270 and stores 14. The first byte is 0x0B,
        // whose low half, 11, is already past the three colours in the 4-bit format.
        for (std::size_t i = 0; i < bitmap.Row(1).size(); ++i)
            bitmap.Row(1)[i] = static_cast<std::uint8_t>(i * 37 + 11);
        std::vector<TDibColor> row(37);
        bitmap.ColoursOfRow(1, row);
        for (int x = 0; x < 37; ++x)
            EXPECT_EQ(row[static_cast<std::size_t>(x)], bitmap.GetColor(x, 1))
                << "format " << static_cast<int>(format) << ", pixel " << x;
    }
}

TEST(Picture, ABitmapWithoutPixelsCountsAsNoBitmap) {
    EXPECT_FALSE(TPicture(TBitmap()).HasBitmap());
    EXPECT_FALSE(TPicture(TBitmap(0, 7, TPixelFormat::pf24bit)).HasBitmap());
    TPicture picture(TBitmap(2, 3, TPixelFormat::pf8bit));
    EXPECT_TRUE(picture.HasBitmap());
    EXPECT_EQ(picture.Width(), 2);
    // Replacing a real bitmap with one of zero height must drop the old one, not keep it.
    picture.SetBitmap(TBitmap(5, 0, TPixelFormat::pf24bit));
    EXPECT_FALSE(picture.HasBitmap());
    EXPECT_EQ(picture.Height(), 0);
}

TEST(Bitmap, IndexBeyondTheColourTableReadsBlack) {
    TBitmap bitmap(1, 1, TPixelFormat::pf8bit);
    bitmap.Palette() = {TDibColor{9, 9, 9}};
    bitmap.Row(0)[0] = 200;
    EXPECT_EQ(bitmap.GetColor(0, 0), (TDibColor{0, 0, 0}));
}

} // namespace
} // namespace dotforge
