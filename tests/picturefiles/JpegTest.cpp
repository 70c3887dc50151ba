/*
 * Round-trips pictures through the JPEG encoder and decoder, and decodes files written by libjpeg
 * directly, then compares sizes, colours and error codes. JPEG loses detail, so colours are held
 * to a mean error or to loose bounds instead of exact values. Several rejected inputs start as a
 * valid file in memory: FindMarker gives the offset of a segment, and bytes counted from there are
 * overwritten or repeated. All rejected inputs pass through one parameterised test, which compares
 * the failure kind and, unless the expected code is 0, the library code.
 */
#include "picturefiles/PictureCodecs.h"
#include "testpictures/LibraryWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include <jerror.h>
#include <jpeglib.h>

namespace dotforge::testing {
namespace {

// A smooth picture that JPEG keeps well: red across, green down, blue constant.
TBitmap Gradient(int width, int height) {
    // Both sides must be at least 2, because the ramps divide by height - 1 and width - 1. Colours
    // are listed blue, green, red. At width 64, x = 1 gives red 255 / 63 = 4 and x = 63 gives 255.
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y,
                            {100, static_cast<std::uint8_t>(y * 255 / (height - 1)),
                             static_cast<std::uint8_t>(x * 255 / (width - 1))});
    return bitmap;
}

// The mean absolute difference per channel, on the 0 to 255 scale: a pixel off by 9 in red alone
// counts as 3. The loops follow the size of a, so b must be at least as large; the tests assert
// the size first where it could differ.
double MeanError(const TBitmap& a, const TBitmap& b) {
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TDibColor p = a.GetColor(x, y);
            const TDibColor q = b.GetColor(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.Width() * a.Height());
}

// Channels are numbered red, green, blue here. The cast wraps from 64 on (64 * 4 = 256 is stored
// as 0), so pictures using this stay below 65 a side to remain smooth.
std::uint8_t GradientSample(int x, int y, int c) {
    return static_cast<std::uint8_t>(c == 0 ? x * 4 : c == 1 ? y * 4 : 100);
}

TEST(JpegTest, ColourRoundTripKeepsSizeOrderAndColours) {
    const TBitmap original = Gradient(64, 48);
    const TBitmap decoded = DecodeJpeg(EncodeJpeg(original, 90));
    ASSERT_EQ(decoded.Width(), 64);
    ASSERT_EQ(decoded.Height(), 48);
    EXPECT_EQ(decoded.Format(), TPixelFormat::pf24bit);
    // A swap of red and blue would be off by about a hundred.
    EXPECT_LT(MeanError(original, decoded), 3.0);
}

TEST(JpegTest, GreyscaleLoadsAsAtMost236Greys) {
    // A width of 256 gives every grey value its own column, so the decoded picture shows how many
    // levels survive.
    const TBytes file =
        WriteTestJpeg({.width = 256, .height = 8, .components = 1, .sample = [](int x, int, int) {
                           return std::uint8_t(x);
                       }});
    const TBitmap bitmap = DecodeJpeg(file);
    ASSERT_EQ(bitmap.Format(), TPixelFormat::pf24bit);
    std::set<int> greys;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TDibColor c = bitmap.GetColor(x, y);
            ASSERT_TRUE(c.r == c.g && c.g == c.b) << "pixel " << x << "," << y;
            greys.insert(c.r);
        }
    EXPECT_LE(greys.size(), 236u);
    EXPECT_GT(greys.size(), 200u); // quantised to 236 levels, not to a handful
    // The ends must stay near black and white, so the levels have to span the full range and not
    // just be few enough.
    EXPECT_LT(bitmap.GetColor(0, 4).r, 8);
    EXPECT_GT(bitmap.GetColor(255, 4).r, 247);
}

TEST(JpegTest, ProgressiveLoadsAsItsFinalImage) {
    // Both files come from the same samples and quality and differ only in how the coefficients
    // are spread over scans. A decoder that stopped at an early, coarse scan would show up as a
    // larger error.
    const TJpegRecipe baseline{.width = 40, .height = 24, .sample = GradientSample};
    TJpegRecipe progressive = baseline;
    progressive.progressive = true;
    const TBitmap a = DecodeJpeg(WriteTestJpeg(baseline));
    const TBitmap b = DecodeJpeg(WriteTestJpeg(progressive));
    ASSERT_EQ(b.Width(), 40);
    ASSERT_EQ(b.Height(), 24);
    EXPECT_LT(MeanError(a, b), 1.0);
}

TEST(JpegTest, TruncatedFileLoadsAsFarAsItsDataGoes) {
    // Busy enough that the scan data, not the tables, makes up most of the file.
    TBitmap original(128, 128, TPixelFormat::pf24bit);
    // The casts wrap: at x = y = 127 the product 16129 is stored as 1, so neighbouring pixels
    // differ sharply and compress badly.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            original.SetColor(x, y,
                              {std::uint8_t(x * y), std::uint8_t(x * 7 + y), std::uint8_t(x ^ y)});
    TBytes file = EncodeJpeg(original, 90);
    // The frame header near the front survives the cut, so the full size is still expected; the
    // wide error bound below allows for the lost half.
    file.resize(file.size() / 2);
    const TBitmap decoded = DecodeJpeg(file);
    ASSERT_EQ(decoded.Width(), 128);
    ASSERT_EQ(decoded.Height(), 128);
    EXPECT_LT(MeanError(original, decoded), 60.0);
}

TEST(JpegTest, AdobeCmykLoadsAsRgb) {
    // Adobe's CMYK is stored inverted: 255 means no ink. Full cyan and yellow make green.
    const TBytes file = WriteTestJpeg({.components = 4, .sample = [](int, int, int c) {
                                           return std::uint8_t(c == 0 || c == 2 ? 0 : 255);
                                       }});
    // Read without the inversion, these samples would mean full magenta and black, and the pixel
    // would be black instead of green.
    const TDibColor c = DecodeJpeg(file).GetColor(8, 8);
    EXPECT_LT(c.r, 10);
    EXPECT_GT(c.g, 245);
    EXPECT_LT(c.b, 10);
}

// Markers, as the baseline check and the corruptions below find them.
std::size_t FindMarker(const TBytes& file, std::uint8_t marker, std::size_t from = 0) {
    // Returns the offset of the 0xFF byte, or file.size() if the marker is absent. This is a plain
    // byte search; within scan data an 0xFF is followed by 0 or a restart marker, so frame and
    // scan markers do not match there.
    for (std::size_t i = from; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == marker) return i;
    return file.size();
}

TEST(JpegTest, SavedFilesAreBaselineJfifAtEveryQuality) {
    const TBitmap picture = Gradient(48, 32);
    const TBytes q80 = EncodeJpeg(picture, 80);
    const TBytes q20 = EncodeJpeg(picture, 20);
    for (const TBytes* file : {&q80, &q20}) {
        ASSERT_GT(file->size(), 20u);
        EXPECT_EQ((*file)[0], 0xFF);
        EXPECT_EQ((*file)[1], 0xD8);
        // The identifier follows the 2-byte start marker, the 2-byte segment marker and a 2-byte
        // length. The explicit 5 keeps its closing zero byte in the comparison.
        EXPECT_EQ(std::string(file->begin() + 6, file->begin() + 11), std::string("JFIF\0", 5));
        EXPECT_LT(FindMarker(*file, 0xC0), file->size()) << "no baseline frame";
        EXPECT_EQ(FindMarker(*file, 0xC2), file->size()) << "progressive frame";
        EXPECT_EQ(DecodeJpeg(*file).Width(), 48);
    }
    EXPECT_LT(q20.size(), q80.size());
}

TEST(JpegTest, EncoderTakesEveryPixelFormat) {
    TBitmap indexed(16, 16, TPixelFormat::pf8bit);
    // Entry 1 is red 200, in blue, green, red order. Only rows 0 to 7 are painted with it; the
    // rest must come out as black entry 0. Rows 3 and 12 are sampled well away from the edge
    // between them.
    indexed.Palette() = {{0, 0, 0}, {0, 0, 200}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            indexed.SetColor(x, y, {0, 0, 200});
    const TBitmap decoded = DecodeJpeg(EncodeJpeg(indexed, 95));
    EXPECT_GT(decoded.GetColor(8, 3).r, 180);
    EXPECT_LT(decoded.GetColor(8, 12).r, 20);
    EXPECT_TRUE(EncodeJpeg(TBitmap(), 80).empty());
}

// A code of 0 means the library code is not compared. The bytes come from a function, so each file
// is built when its test runs. The name becomes part of the test name and must be unique, using
// letters, digits and underscores.
struct TBadJpeg {
    const char* name;
    std::function<TBytes()> bytes;
    TDecodeFailure failure;
    int code;

    friend void PrintTo(const TBadJpeg& c, std::ostream* os) { *os << c.name; }
};

TBytes Baseline() {
    return WriteTestJpeg({.width = 32, .height = 32, .sample = GradientSample});
}

// The scan's first component asks for Huffman tables 3, which the file never defines: the header
// reads, the data cannot.
TBytes UndefinedHuffmanTable() {
    TBytes file = Baseline();
    // From the marker: 2 bytes of marker, 2 of length, 1 component count, 1 component id, then the
    // table byte at offset 6. Its high half picks the DC table and its low half the AC table.
    file[FindMarker(file, 0xDA) + 6] = 0x33;
    return file;
}

// The last scan of a progressive file repeated until the file has far more scans than any
// encoder writes.
TBytes EndlessScans() {
    TBytes file =
        WriteTestJpeg({.width = 8, .height = 8, .progressive = true, .sample = GradientSample});
    std::size_t last = 0;
    // Restarting at + 2 steps past the marker just found; without it the search would return the
    // same one forever.
    for (std::size_t at = FindMarker(file, 0xDA); at < file.size();
         at = FindMarker(file, 0xDA, at + 2))
        last = at;
    // The final two bytes are the end marker. They are left out of both the scan and the body, so
    // the copies land inside the image and a single end marker closes it.
    const TBytes scan(file.begin() + static_cast<long>(last), file.end() - 2);
    TBytes out(file.begin(), file.end() - 2);
    for (int i = 0; i < 600; ++i)
        out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

class JpegRejectTest : public ::testing::TestWithParam<TBadJpeg> {};

TEST_P(JpegRejectTest, FailsWithLibraryCode) {
    try {
        DecodeJpeg(GetParam().bytes());
        FAIL() << "decoded";
    } catch (const EDecodeError& error) {
        EXPECT_EQ(error.Failure(), GetParam().failure) << error.what();
        if (GetParam().code != 0) {
            EXPECT_EQ(error.LibraryCode(), GetParam().code) << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegRejectTest,
    ::testing::Values(
        // An empty file has no header to reject: it fails as data.
        TBadJpeg{"empty", [] { return TBytes{}; }, TDecodeFailure::JpegData, JERR_INPUT_EMPTY},
        TBadJpeg{"not_a_jpeg", [] { return TBytes{'B', 'M', 1, 2, 3, 4}; },
                 TDecodeFailure::NotValid, JERR_NO_SOI},
        TBadJpeg{"header_cut_short",
                 [] {
                     // The cut falls before the frame header: start marker 2, JFIF segment 18 and
                     // first quantisation table 69 make 89 bytes, and the next table is
                     // incomplete.
                     auto b = Baseline();
                     b.resize(100);
                     return b;
                 },
                 TDecodeFailure::NotValid, 0},
        TBadJpeg{"undefined_huffman_table", UndefinedHuffmanTable, TDecodeFailure::JpegData,
                 JERR_NO_HUFF_TABLE},
        TBadJpeg{"endless_scans", EndlessScans, TDecodeFailure::JpegData, 1000},
        TBadJpeg{"too_many_pixels",
                 [] {
                     TBytes b = Baseline();
                     // Offsets 5 and 7 are the high bytes of height and width, so 32 (0x0020)
                     // becomes 0xFF20, or 65312. That is still under libjpeg's own limit of 65500
                     // a side, so the refusal has to come from the pixel count.
                     const std::size_t sof = FindMarker(b, 0xC0);
                     for (std::size_t i : {sof + 5, sof + 7})
                         b[i] = 0xFF; // 65280-odd a side
                     return b;
                 },
                 TDecodeFailure::TooLarge, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dotforge::testing
