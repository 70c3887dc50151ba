#include "PngDeflate.h"
#include "picturefiles/PictureCodecs.h"
#include "testpictures/LibraryWriters.h"
#include "testsupport/SamePixels.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>

namespace dotforge::testing {
namespace {

struct TPngInput {
    const char* name;
    TPngRecipe recipe;
    std::vector<TDibColor> expected; // the first row, left to right

    friend void PrintTo(const TPngInput& c, std::ostream* os) { *os << c.name; }
};

class PngInputTest : public ::testing::TestWithParam<TPngInput> {};

TEST_P(PngInputTest, LoadsAsEightBitColour) {
    const TPngInput& input = GetParam();
    const TBitmap bitmap = DecodePng(WriteTestPng(input.recipe));
    // Grey files keep one byte a pixel, over a grey colour table.
    const bool grey = (input.recipe.colourType & PNG_COLOR_MASK_COLOR) == 0;
    ASSERT_EQ(bitmap.Format(), grey ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
    ASSERT_EQ(bitmap.Width(), input.recipe.width);
    ASSERT_EQ(bitmap.Height(), input.recipe.height);
    for (int x = 0; x < bitmap.Width(); ++x)
        EXPECT_EQ(bitmap.GetColor(x, 0), input.expected[x]) << "pixel " << x;
}

constexpr int kGrey = PNG_COLOR_TYPE_GRAY;
constexpr int kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int kRgb = PNG_COLOR_TYPE_RGB;
constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;

TDibColor Grey(std::uint8_t v) {
    return {v, v, v};
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PngInputTest,
    ::testing::Values(
        TPngInput{
            "grey_1bit",
            {.width = 3, .height = 1, .colourType = kGrey, .bitDepth = 1, .rows = {{0b10100000}}},
            {Grey(255), Grey(0), Grey(255)}},
        TPngInput{
            "grey_2bit",
            {.width = 4, .height = 1, .colourType = kGrey, .bitDepth = 2, .rows = {{0b00011011}}},
            {Grey(0), Grey(85), Grey(170), Grey(255)}},
        TPngInput{"grey_4bit",
                  {.width = 2, .height = 1, .colourType = kGrey, .bitDepth = 4, .rows = {{0xF8}}},
                  {Grey(255), Grey(136)}},
        TPngInput{"grey_8bit",
                  {.width = 2, .height = 1, .colourType = kGrey, .rows = {{7, 200}}},
                  {Grey(7), Grey(200)}},
        // 16-bit samples are scaled, not truncated: 0x10FF is nearer 0x1111 than 0x1010.
        TPngInput{"grey_16bit",
                  {.width = 2,
                   .height = 1,
                   .colourType = kGrey,
                   .bitDepth = 16,
                   .rows = {{0xFF, 0xFF, 0x10, 0xFF}}},
                  {Grey(255), Grey(0x11)}},
        // Alpha is dropped, not composed: a transparent pixel keeps its colour.
        TPngInput{"grey_alpha",
                  {.width = 2, .height = 1, .colourType = kGreyAlpha, .rows = {{90, 0, 180, 255}}},
                  {Grey(90), Grey(180)}},
        TPngInput{
            "rgb_8bit",
            {.width = 2, .height = 1, .colourType = kRgb, .rows = {{10, 20, 30, 200, 150, 100}}},
            {{30, 20, 10}, {100, 150, 200}}},
        TPngInput{"rgb_16bit",
                  {.width = 1,
                   .height = 1,
                   .colourType = kRgb,
                   .bitDepth = 16,
                   .rows = {{0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34}}},
                  {{0x12, 0x00, 0xFF}}},
        TPngInput{"rgba_8bit",
                  {.width = 2,
                   .height = 1,
                   .colourType = kRgba,
                   .rows = {{10, 20, 30, 0, 200, 150, 100, 128}}},
                  {{30, 20, 10}, {100, 150, 200}}},
        TPngInput{"rgba_16bit",
                  {.width = 1,
                   .height = 1,
                   .colourType = kRgba,
                   .bitDepth = 16,
                   .rows = {{0, 0, 0xFF, 0xFF, 0x40, 0x40, 0, 0}}},
                  {{0x40, 0xFF, 0}}},
        TPngInput{"palette_with_transparency",
                  {.width = 3,
                   .height = 1,
                   .colourType = kPalette,
                   .palette = {{1, 2, 3}, {200, 100, 50}},
                   .paletteAlpha = {0, 128},
                   .rows = {{1, 0, 1}}},
                  {{200, 100, 50}, {1, 2, 3}, {200, 100, 50}}},
        TPngInput{"palette_2bit",
                  {.width = 3,
                   .height = 1,
                   .colourType = kPalette,
                   .bitDepth = 2,
                   .palette = {{0, 0, 0}, {9, 8, 7}, {0, 0, 0}, {255, 0, 255}},
                   .rows = {{0b01110000}}},
                  {{9, 8, 7}, {255, 0, 255}, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture big enough for every Adam7 pass, with no two neighbours alike.
TPngRecipe Checkered(bool interlaced) {
    TPngRecipe recipe{.width = 13, .height = 11, .colourType = kRgb, .interlaced = interlaced};
    for (int y = 0; y < recipe.height; ++y) {
        recipe.rows.emplace_back();
        for (int x = 0; x < recipe.width; ++x)
            recipe.rows.back().insert(
                recipe.rows.back().end(),
                {std::uint8_t(x * 19), std::uint8_t(y * 23), std::uint8_t(x ^ y)});
    }
    return recipe;
}

TEST(PngTest, InterlacedLoadsLikePlain) {
    const TBitmap plain = DecodePng(WriteTestPng(Checkered(false)));
    EXPECT_TRUE(SamePixels(plain, DecodePng(WriteTestPng(Checkered(true)))));
    EXPECT_EQ(plain.GetColor(12, 10), (TDibColor{12 ^ 10, 230, 228}));
}

TEST(PngTest, RoundTripIsExactForEveryPixelFormat) {
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
                                TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        TBitmap bitmap(7, 5, format);
        bitmap.Palette() = {{0, 0, 0}, {40, 80, 160}};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                bitmap.SetColor(x, y, (x + y) % 2 ? TDibColor{40, 80, 160} : TDibColor{0, 0, 0});
        EXPECT_TRUE(SamePixels(bitmap, DecodePng(EncodePng(bitmap)))) << "format " << int(format);
    }
}

// The IHDR fields: bit depth at byte 24, colour type at byte 25.
std::pair<int, int> DepthAndColourType(const TBytes& png) {
    return {png.at(24), png.at(25)};
}

// A picture of `colours` distinct colours, each pixel taking one of them in turn; grey when asked.
TBitmap Coloured(int width, int height, int colours, bool grey) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int n = (x * 7 + y * 3) % colours;
            const auto v = static_cast<std::uint8_t>(grey ? 255 - n : n % 256);
            bitmap.SetColor(x, y,
                            grey ? TDibColor{v, v, v}
                                 : TDibColor{v, static_cast<std::uint8_t>(n / 256 + 1), 9});
        }
    return bitmap;
}

TBitmap TwoColours(int width, int height, TDibColor a, TDibColor b) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y, (x * 3 + y) % 5 < 2 ? a : b);
    return bitmap;
}

// Rows of `a` between rows of `b`; a single row ends in `b`, so that every shape shows both.
TBitmap Striped(int width, int height, TDibColor a, TDibColor b) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y, y % 2 == 1 || (height == 1 && x == width - 1) ? b : a);
    return bitmap;
}

struct TFormCase {
    const char* name;
    std::function<TBitmap(int width, int height)> picture;
    int bitDepth, colourType;
};

// Black-and-white dots take one bit a pixel, grey one byte, up to 256 colours a palette index of
// as few bits as they need, anything else three bytes; every form reads back to the same pixels,
// whatever the width's remainder in a byte and the shape.
TEST(PngTest, WritesTheSmallestExactForm) {
    using C = TDibColor;
    const auto two = [](C a, C b) {
        return [a, b](int w, int h) { return TwoColours(w, h, a, b); };
    };
    const auto striped = [](C a, C b) {
        return [a, b](int w, int h) { return Striped(w, h, a, b); };
    };
    const auto colours = [](int n, bool grey) {
        return [n, grey](int w, int h) { return Coloured(w, h, n, grey); };
    };
    const TFormCase cases[] = {
        {"black and white", two({0, 0, 0}, {255, 255, 255}), 1, PNG_COLOR_TYPE_GRAY},
        {"white only", two({255, 255, 255}, {255, 255, 255}), 1, PNG_COLOR_TYPE_GRAY},
        {"black only", two({0, 0, 0}, {0, 0, 0}), 1, PNG_COLOR_TYPE_GRAY},
        {"grey", two({0, 0, 0}, {128, 128, 128}), 8, PNG_COLOR_TYPE_GRAY},
        {"256 greys", colours(256, true), 8, PNG_COLOR_TYPE_GRAY},
        {"one colour byte off grey", two({255, 255, 255}, {255, 254, 255}), 1,
         PNG_COLOR_TYPE_PALETTE},
        {"two colours, not grey", two({200, 10, 10}, {10, 10, 200}), 1, PNG_COLOR_TYPE_PALETTE},
        {"black and magenta", two({0, 0, 0}, {255, 0, 255}), 1, PNG_COLOR_TYPE_PALETTE},
        {"black rows between green ones", striped({0, 0, 0}, {10, 200, 10}), 1,
         PNG_COLOR_TYPE_PALETTE},
        {"white rows between black ones", striped({255, 255, 255}, {0, 0, 0}), 1,
         PNG_COLOR_TYPE_GRAY},
        {"one colour, not grey", two({1, 2, 3}, {1, 2, 3}), 1, PNG_COLOR_TYPE_PALETTE},
        {"3 colours", colours(3, false), 2, PNG_COLOR_TYPE_PALETTE},
        {"16 colours", colours(16, false), 4, PNG_COLOR_TYPE_PALETTE},
        {"17 colours", colours(17, false), 8, PNG_COLOR_TYPE_PALETTE},
        {"256 colours", colours(256, false), 8, PNG_COLOR_TYPE_PALETTE},
        {"257 colours", colours(257, false), 8, PNG_COLOR_TYPE_RGB},
    };
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {8, 3}, {13, 3}, {300, 7}};
    for (const TFormCase& c : cases)
        for (const auto& [width, height] : sizes) {
            const TBitmap bitmap = c.picture(width, height);
            const TBytes png = EncodePng(bitmap);
            const std::string where = std::string(c.name) + " at " + std::to_string(width) + " x " +
                                      std::to_string(height);
            // Small pictures cannot show every colour; only the shapes that do pin the form.
            if (width * height >= (c.bitDepth == 1 ? 2 : 300 * 7)) {
                EXPECT_EQ(DepthAndColourType(png), std::make_pair(c.bitDepth, c.colourType))
                    << where;
            }
            EXPECT_TRUE(SamePixels(bitmap, DecodePng(png))) << where;
        }
}

// The census checks runs of 32 pixels against the last two colours it saw; a row 33 pixels wide
// ends in a run of one, whose colour must still count, also when the next row repeats it beside
// a colour the census has not seen.
TEST(PngTest, CensusCountsARunOfOnePixel) {
    TBitmap bitmap(33, 2, TPixelFormat::pf24bit);
    for (int x = 0; x < 33; ++x) {
        bitmap.SetColor(x, 0, x == 32 ? TDibColor{0, 200, 0} : TDibColor{0, 0, 200});
        bitmap.SetColor(x, 1, x % 2 ? TDibColor{0, 200, 0} : TDibColor{0, 0, 0});
    }
    // One thread: the census runs over both rows in turn.
    EXPECT_TRUE(SamePixels(bitmap, DecodePng(EncodePng(bitmap, std::nullopt, 1))));
}

// The IDAT chunks' data joined, which must be one whole zlib stream.
TBytes ImageData(const TBytes& png) {
    TBytes data;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                                   std::size_t{png[at + 2]} << 8 | png[at + 3];
        if (std::equal(png.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                       png.begin() + static_cast<std::ptrdiff_t>(at) + 8, "IDAT"))
            data.insert(data.end(), png.begin() + static_cast<std::ptrdiff_t>(at) + 8,
                        png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += length + 12;
    }
    return data;
}

// The rows as stored, each after its filter type byte.
TBytes StoredRows(const TBytes& png, std::size_t length) {
    const TBytes stream = ImageData(png);
    TBytes rows(length);
    uLongf size = rows.size();
    EXPECT_EQ(uncompress(rows.data(), &size, stream.data(), stream.size()), Z_OK);
    EXPECT_EQ(size, rows.size());
    return rows;
}

// Noise in colour.
TBitmap Noise(int width, int height) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (std::uint8_t& byte : bitmap.Row(y)) {
            seed = seed * 134775813u + 1;
            byte = static_cast<std::uint8_t>(seed >> 24);
        }
    return bitmap;
}

// The pieces are cut by rows alone, so the thread count changes nothing in the file, and the
// pieces' checksums combine into the one zlib checks at the end of the stream. The first picture
// is just large enough to be deflated in pieces; the others are deflated whole.
TEST(PngTest, PiecesDeflatedInParallelMakeOneStream) {
    static_assert((1600 * 3 + 1) * 1800 > kMostBytesDeflatedWhole);
    const TBitmap pictures[] = {Noise(1600, 1800), Noise(2, 65000),
                                TwoColours(4000, 600, {0, 0, 0}, {255, 255, 255})};
    for (const TBitmap& bitmap : pictures) {
        const TBytes alone = EncodePng(bitmap, std::nullopt, 1);
        EXPECT_EQ(alone, EncodePng(bitmap, std::nullopt, 3)) << bitmap.Width();
        EXPECT_TRUE(SamePixels(bitmap, DecodePng(alone))) << bitmap.Width();
        const std::size_t rowBytes = bitmap.Width() == 4000 ? 500 + 1 : bitmap.Width() * 3 + 1;
        StoredRows(alone, rowBytes * static_cast<std::size_t>(bitmap.Height()));
    }
}

// Smooth pictures (a depth map) deflate far better filtered, a stereogram's repeated pattern
// better unfiltered: each must get its own.
TEST(PngTest, FiltersOnlyWhereTheyHelp) {
    constexpr int kWidth = 300, kHeight = 60;
    TBitmap smooth(kWidth, kHeight, TPixelFormat::pf24bit);
    TBitmap repeated(kWidth, kHeight, TPixelFormat::pf24bit);
    const TBitmap noise = Noise(37, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            smooth.SetColor(x, y, {std::uint8_t(x * 255 / kWidth), std::uint8_t(y * 4), 77});
            repeated.SetColor(x, y, noise.GetColor(x % 37, y));
        }
    const auto filterTypes = [](const TBitmap& bitmap) {
        const std::size_t line = static_cast<std::size_t>(bitmap.Width()) * 3 + 1;
        const TBytes rows = StoredRows(EncodePng(bitmap), line * bitmap.Height());
        std::vector<std::uint8_t> types;
        for (std::size_t at = 0; at < rows.size(); at += line)
            types.push_back(rows[at]);
        return types;
    };
    const auto smoothTypes = filterTypes(smooth);
    EXPECT_GT(std::count_if(smoothTypes.begin(), smoothTypes.end(), [](auto t) { return t != 0; }),
              kHeight / 2);
    const auto repeatedTypes = filterTypes(repeated);
    EXPECT_EQ(std::count(repeatedTypes.begin(), repeatedTypes.end(), 0), kHeight);
}

TEST(PngTest, EmptyPictureIsRefused) {
    EXPECT_THROW(EncodePng(TBitmap()), EPictureFileError);
}

struct TBadPng {
    const char* name;
    std::function<TBytes()> bytes;
    TDecodeFailure failure;

    friend void PrintTo(const TBadPng& c, std::ostream* os) { *os << c.name; }
};

TBytes CutPixels() {
    TBytes file = WriteTestPng(Checkered(false));
    file.resize(file.size() - 40);
    return file;
}

class PngRejectTest : public ::testing::TestWithParam<TBadPng> {};

TEST_P(PngRejectTest, FailsWithItsReason) {
    try {
        DecodePng(GetParam().bytes());
        FAIL() << "decoded";
    } catch (const EDecodeError& error) {
        EXPECT_EQ(error.Failure(), GetParam().failure) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngRejectTest,
    ::testing::Values(TBadPng{"empty", [] { return TBytes{}; }, TDecodeFailure::NotValid},
                      TBadPng{"not_a_png", [] { return TBytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}; },
                              TDecodeFailure::NotValid},
                      TBadPng{"header_crc_wrong",
                              [] {
                                  auto b = PngHeaderOnly(2, 2);
                                  b[29] ^= 1;
                                  return b;
                              },
                              TDecodeFailure::NotValid},
                      TBadPng{"pixels_cut_short", CutPixels, TDecodeFailure::PngData},
                      TBadPng{"side_too_long", [] { return PngHeaderOnly(70000, 1); },
                              TDecodeFailure::TooLarge},
                      TBadPng{"too_many_pixels", [] { return PngHeaderOnly(20000, 20000); },
                              TDecodeFailure::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dotforge::testing
