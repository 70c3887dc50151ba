/*
 * Builds BMP files in memory, decodes them with DecodeBmp and compares the result with a known
 * picture or an expected failure. The variants of header, depth and bit fields store one shared 3
 * x 2 picture, which BuildVariant packs as palette indices or as raw pixel words. Run-length
 * streams are written out by hand beside the indices they must give. The rejected files mostly
 * start from a valid one that is then cut short or has a header field overwritten. Palette,
 * indices and picture describe the same colours and must be changed together.
 */
#include "picturefiles/PictureCodecs.h"
#include "testpictures/BmpBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string_view>

namespace dotforge::testing {
namespace {

using namespace std::string_view_literals;

// The members run blue, green, red, as in the file, so red has its 255 last.
constexpr TDibColor kBlack{0, 0, 0};
constexpr TDibColor kWhite{255, 255, 255};
constexpr TDibColor kRed{0, 0, 255};
constexpr TDibColor kGreen{0, 255, 0};
constexpr TDibColor kBlue{255, 0, 0};
constexpr TDibColor kYellow{0, 255, 255};

// Every variant stores this 3 x 2 picture (top row first). Three columns leave padding at the end
// of a row at every depth, and every channel is 0 or full so 4-, 5- and 6-bit fields hold it.
const std::vector<std::vector<TDibColor>> kPicture{{kRed, kGreen, kBlue},
                                                   {kWhite, kBlack, kYellow}};

// Position matters: kIndices points into this list, and the run-length cases name colours by these
// numbers. Index 0 is black, which is also what pixels skipped by a run-length stream show.
const std::vector<TDibColor> kPalette{kBlack, kRed, kGreen, kBlue, kWhite, kYellow};
// kPicture as palette positions: 1, 2, 3 are red, green, blue and 4, 0, 5 are white, black,
// yellow.
const std::vector<std::vector<std::uint32_t>> kIndices{{1, 2, 3}, {4, 0, 5}};

// Raw pixel words of kPicture for a bit-field layout.
std::vector<std::vector<std::uint32_t>> Words(const std::function<std::uint32_t(TDibColor)>& pack) {
    // The rows stay top first here. PackRows is told the direction, so turning them over in this
    // function as well would undo it.
    std::vector<std::vector<std::uint32_t>> rows;
    for (const auto& row : kPicture) {
        rows.emplace_back();
        for (const TDibColor& c : row)
            rows.back().push_back(pack(c));
    }
    return rows;
}

// Packs full-or-nothing channels into fields of the given masks (red, green, blue).
std::function<std::uint32_t(TDibColor)> FieldsOf(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                                 std::uint32_t extra = 0) {
    // A channel that is not 0 sets its whole mask, which is exact just for colours made of 0 and
    // 255. Yellow in 5-6-5 fields becomes 0xF800 | 0x07E0 = 0xFFE0. The extra bits go into every
    // pixel and stand for alpha, which the decoded colour must not show.
    return [=](TDibColor c) { return (c.r ? r : 0) | (c.g ? g : 0) | (c.b ? b : 0) | extra; };
}

struct TBmpVariant {
    const char* name;
    TBmpHeader header;
    int bitCount;
    std::uint32_t compression;
    bool topDown;
    // Red, green, blue and alpha masks, handed to the recipe as they are. They stay 0 for variants
    // without bit fields.
    std::array<std::uint32_t, 4> masks;
    std::function<std::uint32_t(TDibColor)> pack; // null: indexed, through kPalette and kIndices
    // Layouts with a matching bitmap format keep it, such as 5-6-5 as pf16bit. Others, such as
    // 4-4-4 or 10-bit fields, are expected as pf24bit.
    TPixelFormat expected;

    friend void PrintTo(const TBmpVariant& c, std::ostream* os) { *os << c.name; }
};

// Turns a table row into file bytes. The variant's pack function decides between indexed and
// direct pixels, so it must be null for palette depths and set for the others.
TBytes BuildVariant(const TBmpVariant& v) {
    TBmpRecipe recipe;
    recipe.header = v.header;
    recipe.width = 3;
    // In a BMP header a negative height means the top row is stored first. The same topDown goes
    // to PackRows below, so header and row order agree.
    recipe.height = v.topDown ? -2 : 2;
    recipe.bitCount = v.bitCount;
    recipe.compression = v.compression;
    recipe.masks = v.masks;
    if (!v.pack) {
        recipe.palette = kPalette;
        // Fills the colour table to its full size, 16 or 256 entries. The filler is a colour the
        // picture does not contain, so an index read wrongly into that part shows up.
        recipe.palette.resize(std::size_t{1} << v.bitCount, TDibColor{9, 9, 9});
        recipe.pixels = PackRows(kIndices, v.bitCount, v.topDown);
    } else {
        recipe.pixels = PackRows(Words(v.pack), v.bitCount, v.topDown);
    }
    return BuildBmp(recipe);
}

class BmpVariantTest : public ::testing::TestWithParam<TBmpVariant> {};

TEST_P(BmpVariantTest, DecodesToTheStoredPicture) {
    const TBmpVariant& variant = GetParam();
    const TBitmap bitmap = DecodeBmp(BuildVariant(variant));
    // The sizes are asserted first, because the loop reads pixels at fixed positions and would
    // otherwise go outside a smaller bitmap.
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Format(), variant.expected);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bitmap.GetColor(x, y), kPicture[y][x]) << "pixel " << x << "," << y;
}

// Blue lies in the low byte and red in the third, so kRed gives 0xFF0000. Written low byte first,
// that is the blue, green, red order of 24-bit files.
const auto kBgr24 = [](TDibColor c) { return std::uint32_t(c.b | c.g << 8 | c.r << 16); };

// 1-bit variants cannot hold six colours; they get their own case below.
INSTANTIATE_TEST_SUITE_P(
    Variants, BmpVariantTest,
    ::testing::Values(
        TBmpVariant{"core_4bit", TBmpHeader::Core, 4, 0, false, {}, nullptr, TPixelFormat::pf4bit},
        TBmpVariant{"core_8bit", TBmpHeader::Core, 8, 0, false, {}, nullptr, TPixelFormat::pf8bit},
        TBmpVariant{
            "core_24bit", TBmpHeader::Core, 24, 0, false, {}, kBgr24, TPixelFormat::pf24bit},
        TBmpVariant{"os2_short_24bit",
                    TBmpHeader::Os2Short,
                    24,
                    0,
                    false,
                    {},
                    kBgr24,
                    TPixelFormat::pf24bit},
        TBmpVariant{
            "os2_full_8bit", TBmpHeader::Os2Full, 8, 0, false, {}, nullptr, TPixelFormat::pf8bit},
        TBmpVariant{"info_4bit", TBmpHeader::Info, 4, 0, false, {}, nullptr, TPixelFormat::pf4bit},
        TBmpVariant{"info_8bit", TBmpHeader::Info, 8, 0, false, {}, nullptr, TPixelFormat::pf8bit},
        TBmpVariant{
            "info_8bit_top_down", TBmpHeader::Info, 8, 0, true, {}, nullptr, TPixelFormat::pf8bit},
        TBmpVariant{
            "info_24bit", TBmpHeader::Info, 24, 0, false, {}, kBgr24, TPixelFormat::pf24bit},
        TBmpVariant{"info_24bit_top_down",
                    TBmpHeader::Info,
                    24,
                    0,
                    true,
                    {},
                    kBgr24,
                    TPixelFormat::pf24bit},
        TBmpVariant{"info_16bit_555",
                    TBmpHeader::Info,
                    16,
                    0,
                    false,
                    {},
                    FieldsOf(0x7C00, 0x03E0, 0x001F),
                    TPixelFormat::pf15bit},
        TBmpVariant{"info_16bit_fields_565",
                    TBmpHeader::Info,
                    16,
                    3,
                    false,
                    {0xF800, 0x07E0, 0x001F},
                    FieldsOf(0xF800, 0x07E0, 0x001F),
                    TPixelFormat::pf16bit},
        TBmpVariant{"info_16bit_fields_444",
                    TBmpHeader::Info,
                    16,
                    3,
                    true,
                    {0x0F00, 0x00F0, 0x000F},
                    FieldsOf(0x0F00, 0x00F0, 0x000F),
                    TPixelFormat::pf24bit},
        // The unused byte carries alpha in many files; it must not leak into the colour.
        TBmpVariant{"info_32bit",
                    TBmpHeader::Info,
                    32,
                    0,
                    false,
                    {},
                    FieldsOf(0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                    TPixelFormat::pf32bit},
        TBmpVariant{"info_32bit_fields_rgbx",
                    TBmpHeader::Info,
                    32,
                    3,
                    false,
                    {0xFF, 0xFF00, 0xFF0000},
                    FieldsOf(0xFF, 0xFF00, 0xFF0000),
                    TPixelFormat::pf24bit},
        TBmpVariant{"info_32bit_alpha_fields",
                    TBmpHeader::Info,
                    32,
                    6,
                    false,
                    {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                    FieldsOf(0xFF0000, 0xFF00, 0xFF, 0x80000000),
                    TPixelFormat::pf32bit},
        TBmpVariant{"v4_16bit_fields_555",
                    TBmpHeader::V4,
                    16,
                    3,
                    false,
                    {0x7C00, 0x03E0, 0x001F},
                    FieldsOf(0x7C00, 0x03E0, 0x001F),
                    TPixelFormat::pf15bit},
        TBmpVariant{"v5_32bit_fields_10bit",
                    TBmpHeader::V5,
                    32,
                    3,
                    false,
                    {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
                    FieldsOf(0x3FF00000, 0x000FFC00, 0x000003FF),
                    TPixelFormat::pf24bit},
        TBmpVariant{"v5_32bit_fields_bgra",
                    TBmpHeader::V5,
                    32,
                    3,
                    true,
                    {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                    FieldsOf(0xFF0000, 0xFF00, 0xFF, 0x7F000000),
                    TPixelFormat::pf32bit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpReaderTest, OneBitPicturesKeepTheirTwoColours) {
    // The two headers differ in how they store the size and the colour table, so the one-bit case
    // is run with both.
    for (TBmpHeader header : {TBmpHeader::Core, TBmpHeader::Info}) {
        TBmpRecipe recipe{.header = header, .width = 3, .height = 2, .bitCount = 1};
        // Neither colour is black or white, so a reader that assumed those two instead of using
        // the table would fail.
        recipe.palette = {kBlue, kYellow};
        recipe.pixels = PackRows({{1, 0, 1}, {0, 0, 1}}, 1, false);
        const TBitmap bitmap = DecodeBmp(BuildBmp(recipe));
        ASSERT_EQ(bitmap.Format(), TPixelFormat::pf1bit);
        EXPECT_EQ(bitmap.GetColor(0, 0), kYellow);
        EXPECT_EQ(bitmap.GetColor(1, 0), kBlue);
        EXPECT_EQ(bitmap.GetColor(2, 1), kYellow);
    }
}

TEST(BmpReaderTest, EightBitPaletteIsKeptAsStored) {
    // colorsUsed says the table has six entries instead of the 256 that 8 bits allow. The decoded
    // palette must have those six too, without filling.
    TBmpRecipe recipe{.width = 3, .height = 2, .bitCount = 8, .colorsUsed = 6};
    recipe.palette = kPalette;
    recipe.pixels = PackRows(kIndices, 8, false);
    const TBitmap bitmap = DecodeBmp(BuildBmp(recipe));
    EXPECT_EQ(bitmap.Palette(), kPalette);
    EXPECT_EQ(bitmap.Row(1)[2], 5); // the index, not a colour
}

// Guards against reading rows in the wrong order: a hand-made 2 x 2 file whose first stored row
// is the bottom one (blue, green) and whose second is the top (red, white).
TEST(BmpReaderTest, BottomUpFileHasItsFirstStoredRowAtTheBottom) {
    // The sv suffix keeps the zero bytes, where a plain C string would end at the first. The
    // fields fit together: size 0x46 = 70, pixels at 0x36 = 54, and 0x10 = 16 pixel bytes. A row
    // is two pixels of 3 bytes plus 2 bytes of padding, so two rows take 16 and 54 + 16 = 70.
    constexpr auto kFile = "BM\x46\0\0\0\0\0\0\0\x36\0\0\0"
                           "\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0"
                           "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                           "\xFF\0\0\0\xFF\0\0\0"
                           "\0\0\xFF\xFF\xFF\xFF\0\0"sv;
    // Catches a miscounted escape in the literal when compiling, before it can look like a
    // decoding error.
    static_assert(kFile.size() == 70);
    const TBitmap bitmap =
        DecodeBmp({reinterpret_cast<const std::uint8_t*>(kFile.data()), kFile.size()});
    EXPECT_EQ(bitmap.GetColor(0, 0), kRed);
    EXPECT_EQ(bitmap.GetColor(1, 0), kWhite);
    EXPECT_EQ(bitmap.GetColor(0, 1), kBlue);
    EXPECT_EQ(bitmap.GetColor(1, 1), kGreen);
}

// Some writers leave out the padding of the last row.
TEST(BmpReaderTest, LastRowMayLackItsPadding) {
    TBmpRecipe recipe{.width = 3, .height = 2, .bitCount = 24};
    recipe.pixels = PackRows(Words(kBgr24), 24, false);
    // A row has 9 colour bytes and 3 of padding, so the two rows shrink from 24 bytes to 21. The
    // file is bottom-up, so the shortened row is the top one, and pixel (2, 0) is read from the
    // last bytes left.
    recipe.pixels.resize(recipe.pixels.size() - 3);
    EXPECT_EQ(DecodeBmp(BuildBmp(recipe)).GetColor(2, 0), kBlue);
}

struct TRleCase {
    const char* name;
    int bitCount;
    int width;
    int height;
    std::vector<std::uint8_t> stream;
    std::vector<std::vector<int>> indices; // top row first

    friend void PrintTo(const TRleCase& c, std::ostream* os) { *os << c.name; }
};

class BmpRleTest : public ::testing::TestWithParam<TRleCase> {};

TEST_P(BmpRleTest, DecodesToIndices) {
    const TRleCase& c = GetParam();
    // Compression 1 is run-length coding for 8 bits and 2 the one for 4 bits, so the case's depth
    // settles both fields.
    TBmpRecipe recipe{.width = c.width,
                      .height = c.height,
                      .bitCount = c.bitCount,
                      .compression = c.bitCount == 8 ? 1u : 2u,
                      .colorsUsed = 6};
    recipe.palette = kPalette;
    // The stream is used as it stands. PackRows would pad it like plain rows and spoil the codes.
    recipe.pixels = c.stream;
    const TBitmap bitmap = DecodeBmp(BuildBmp(recipe));
    // Decoding a stream keeps the depth: the result is still indexed and is not expanded to full
    // colours.
    ASSERT_EQ(bitmap.Format(), c.bitCount == 8 ? TPixelFormat::pf8bit : TPixelFormat::pf4bit);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(bitmap.GetColor(x, y), kPalette[c.indices[y][x]])
                << "pixel " << x << "," << y;
}

// Streams fill the picture from the bottom row up. In rle8_all_codes, 3, 1 writes three pixels of
// index 1, and 0, 3 announces the literals 2, 3, 2 and a padding byte. After the end of line, 0,
// 2, 2, 1 moves two right and one up to the top row, where 2, 3 writes two pixels of index 3.
// Skipped pixels stay 0. In the 4-bit case 5, 0x12 alternates the two halves: 1, 2, 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    Streams, BmpRleTest,
    ::testing::Values(
        // Run, literals with padding, end of line, delta, run, end of bitmap.
        TRleCase{"rle8_all_codes",
                 8,
                 6,
                 3,
                 {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 1},
                 {{0, 0, 3, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 2}}},
        TRleCase{"rle4_runs_and_literals",
                 4,
                 5,
                 2,
                 {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1},
                 {{3, 1, 2, 0, 0}, {1, 2, 1, 2, 1}}},
        // Hostile streams: runs past the right edge, deltas past the top, no end code.
        TRleCase{"rle8_run_past_the_edge", 8, 2, 1, {200, 5, 0, 1}, {{5, 5}}},
        TRleCase{"rle8_literals_past_the_edge", 8, 2, 1, {0, 4, 1, 2, 3, 4, 0, 1}, {{1, 2}}},
        TRleCase{"rle8_delta_past_the_top", 8, 2, 2, {1, 4, 0, 2, 0, 200, 1, 5}, {{0, 0}, {4, 0}}},
        TRleCase{"rle8_stream_ends_early", 8, 2, 2, {2, 3, 0}, {{0, 0}, {3, 3}}},
        TRleCase{"rle4_literals_cut_short", 4, 4, 1, {0, 9, 0x12}, {{0, 0, 0, 0}}},
        // Regression: a missing padding byte after the last literals moved the read position
        // past the end of the data, and the next read ran off the buffer.
        TRleCase{"rle8_literals_without_final_padding", 8, 3, 1, {0, 3, 1, 2, 3}, {{1, 2, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TBadBmp {
    const char* name;
    // A function, so a file is built when its own test runs and not while the table is set up.
    std::function<TBytes()> bytes;
    TDecodeFailure failure;

    friend void PrintTo(const TBadBmp& c, std::ostream* os) { *os << c.name; }
};

// The pixel data is that of the 3 x 2 picture whatever size is passed; just the header changes.
// That lets a case claim 20000 x 20000 pixels with a tiny file. INT_MIN is worth its own case,
// because its positive counterpart does not fit an int.
TBytes Valid24Bit(std::int32_t width = 3, std::int32_t height = 2) {
    TBmpRecipe recipe{.width = width, .height = height, .bitCount = 24};
    recipe.pixels = PackRows(Words(kBgr24), 24, false);
    return BuildBmp(recipe);
}

// Overwrites four bytes, low byte first, in its own copy of the file. Offset + 4 must not pass the
// end. Negative arguments wrap to the two's complement pattern: -2 becomes 0xFFFFFFFE, which reads
// back as -2 in a signed field.
TBytes WithU32(TBytes bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

// The size must not exceed the file's, since resize would then append zeros instead of cutting.
TBytes Cut(TBytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TBytes EightBit() {
    TBmpRecipe recipe{.width = 3, .height = 2, .bitCount = 8};
    recipe.palette = kPalette;
    // A full table of 256 entries at 4 bytes runs from offset 54 to 1078, so a cut at 54 + 100
    // falls inside it.
    recipe.palette.resize(256);
    recipe.pixels = PackRows(kIndices, 8, false);
    return BuildBmp(recipe);
}

class BmpRejectTest : public ::testing::TestWithParam<TBadBmp> {};

TEST_P(BmpRejectTest, FailsWithItsReason) {
    try {
        // Building and decoding both happen inside the try. An exception other than EDecodeError
        // is not caught here and fails the test as well.
        DecodeBmp(GetParam().bytes());
        FAIL() << "decoded";
    } catch (const EDecodeError& error) {
        EXPECT_EQ(error.Failure(), GetParam().failure) << error.what();
    }
}

// Offsets: 10 pixel offset, 14 info header size, 18 width, 22 height, 28 bit count, 30
// compression, 54 colour table or pixels.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpRejectTest,
    ::testing::Values(
        TBadBmp{"ends_inside_file_header", [] { return Cut(Valid24Bit(), 10); },
                TDecodeFailure::Truncated},
        TBadBmp{"ends_inside_info_header", [] { return Cut(Valid24Bit(), 30); },
                TDecodeFailure::Truncated},
        TBadBmp{"ends_inside_colour_table", [] { return Cut(EightBit(), 54 + 100); },
                TDecodeFailure::Truncated},
        TBadBmp{"ends_inside_pixels", [] { return Cut(Valid24Bit(), 54 + 10); },
                TDecodeFailure::Truncated},
        TBadBmp{"pixel_offset_past_the_end", [] { return WithU32(Valid24Bit(), 10, 0xFFFFFFF0); },
                TDecodeFailure::Truncated},
        TBadBmp{"wrong_signature",
                [] {
                    auto b = Valid24Bit();
                    // Spoils the first letter of the "BM" signature and leaves the rest valid, so
                    // nothing else can be the reason for the refusal.
                    b[0] = 'X';
                    return b;
                },
                TDecodeFailure::NotValid},
        TBadBmp{"unknown_header_size", [] { return WithU32(Valid24Bit(), 14, 200); },
                TDecodeFailure::NotValid},
        TBadBmp{"two_bits_per_pixel",
                [] {
                    auto b = Valid24Bit();
                    // The bit count is a 16-bit field. Its high byte is already 0 for 24, so
                    // changing the low byte is enough to make it 2.
                    b[28] = 2;
                    return b;
                },
                TDecodeFailure::NotValid},
        TBadBmp{"embedded_jpeg", [] { return WithU32(Valid24Bit(), 30, 4); },
                TDecodeFailure::NotValid},
        TBadBmp{"rle8_top_down", [] { return WithU32(WithU32(EightBit(), 30, 1), 22, -2); },
                TDecodeFailure::NotValid},
        TBadBmp{"negative_width", [] { return WithU32(Valid24Bit(), 18, -3); },
                TDecodeFailure::NotValid},
        TBadBmp{"pixels_inside_headers", [] { return WithU32(Valid24Bit(), 10, 20); },
                TDecodeFailure::NotValid},
        TBadBmp{"scattered_mask",
                [] {
                    // The red mask 0x7C01 has bits 10 to 14 and also bit 0, so it is not one
                    // unbroken run. Blue is 0x001E and leaves bit 0 out, so the masks do not
                    // overlap and the gap is the sole reason to refuse. The four pixel bytes are
                    // one 16-bit pixel with its row padding.
                    TBmpRecipe recipe{.width = 1,
                                      .height = 1,
                                      .bitCount = 16,
                                      .compression = 3,
                                      .masks = {0x7C01, 0x03E0, 0x001E},
                                      .pixels = {0, 0, 0, 0}};
                    return BuildBmp(recipe);
                },
                TDecodeFailure::NotValid},
        // Sizes are refused from the header alone: none of these files holds the pixels.
        TBadBmp{"side_too_long", [] { return Valid24Bit(70000, 1); }, TDecodeFailure::TooLarge},
        TBadBmp{"too_many_pixels", [] { return Valid24Bit(20000, 20000); },
                TDecodeFailure::TooLarge},
        TBadBmp{"height_int_min", [] { return Valid24Bit(1, INT_MIN); }, TDecodeFailure::TooLarge},
        TBadBmp{"rle_too_many_pixels",
                [] { return WithU32(WithU32(WithU32(EightBit(), 30, 1), 18, 30000), 22, 30000); },
                TDecodeFailure::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// No bytes, no width or no height is not a failure: DecodeBmp returns an empty bitmap without
// throwing. Callers have to ask Empty() before they read pixels.
TEST(BmpReaderTest, EmptyOrZeroSizedFilesGiveAnEmptyBitmap) {
    EXPECT_TRUE(DecodeBmp({}).Empty());
    EXPECT_TRUE(DecodeBmp(Valid24Bit(0, 2)).Empty());
    EXPECT_TRUE(DecodeBmp(Valid24Bit(3, 0)).Empty());
}

} // namespace
} // namespace dotforge::testing
