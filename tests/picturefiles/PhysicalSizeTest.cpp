// The physical size every saved file states, read back through libpng, libjpeg and the BMP
// header's own bytes; and files saved without one, which must stay exactly as they always were.

#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"
#include "testsupport/StatedDensity.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace dotforge::testing {
namespace {

namespace fs = std::filesystem;

using TSave = std::function<void(const TBitmap&, const fs::path&, std::optional<TPhysicalSize>)>;

struct TFormatCase {
    const char* name;
    const char* fileName;
    TSave save;
    // How the format states a DPI, given it and its pixels per metre.
    std::function<TStatedDensity(std::uint32_t dpi, std::uint32_t perMetre)> stated;
    // What a file saved without a DPI has always stated.
    std::optional<TStatedDensity> unstated;
    // Puts the density back as a file saved without a DPI has it.
    std::function<void(TBytes&)> unstate;

    friend void PrintTo(const TFormatCase& c, std::ostream* os) { *os << c.name; }
};

void UnstateBmp(TBytes& file) {
    std::fill(file.begin() + 38, file.begin() + 46, 0);
}

// The JFIF marker comes first, right after the start of the image, at a fixed place.
void UnstateJpeg(TBytes& file) {
    const TBytes aspect{0, 0, 1, 0, 1}; // unit 0, 1:1
    std::copy(aspect.begin(), aspect.end(), file.begin() + 13);
}

// A pHYs chunk: 4 bytes of length, the type, 9 bytes of data and 4 of CRC.
void UnstatePng(TBytes& file) {
    const std::string type = "pHYs";
    const auto at = std::search(file.begin(), file.end(), type.begin(), type.end());
    ASSERT_NE(at, file.end()) << "no pHYs chunk";
    file.erase(at - 4, at + 4 + 9 + 4);
}

TStatedDensity PerMetre(std::uint32_t, std::uint32_t perMetre) {
    return {TDensityUnit::PerMetre, perMetre, perMetre};
}

TStatedDensity PerInch(std::uint32_t dpi, std::uint32_t) {
    return {TDensityUnit::PerInch, dpi, dpi};
}

const TFormatCase kFormats[] = {
    {"Bmp", "picture.bmp", SaveBmpFile, PerMetre, TStatedDensity{TDensityUnit::PerMetre, 0, 0},
     UnstateBmp},
    {"Jpeg", "picture.jpg",
     [](const TBitmap& bitmap, const fs::path& path, std::optional<TPhysicalSize> size) {
         SaveJpegFile(bitmap, path, 80, size);
     },
     PerInch, TStatedDensity{TDensityUnit::AspectRatio, 1, 1}, UnstateJpeg},
    {"Png", "picture.png", SavePngFile, PerMetre, std::nullopt, UnstatePng},
};

std::string FormatName(const ::testing::TestParamInfo<TFormatCase>& info) {
    return info.param.name;
}

struct TDpiCase {
    std::int32_t dpi;
    std::uint32_t perMetre; // round(dpi / 0.0254), worked out by hand

    friend void PrintTo(const TDpiCase& c, std::ostream* os) { *os << c.dpi << " dpi"; }
};

const TDpiCase kDpis[] = {
    {72, 2835},         // 2834.65
    {300, 11811},       // 11811.02
    {1, 39},            // 39.37
    {100, 3937},        // 3937.01
    {127, 5000},        // exactly
    {150, 5906},        // 5905.51: rounds up
    {kMaxDpi, 2580118}, // 2580118.11: the largest
};

TBitmap Sample() {
    TBitmap bitmap(7, 5, TPixelFormat::pf24bit);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.SetColor(x, y, {std::uint8_t(30 * x), std::uint8_t(50 * y), 90});
    return bitmap;
}

TBytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StatedDpiTest : public ::testing::TestWithParam<std::tuple<TFormatCase, TDpiCase>> {};

TEST_P(StatedDpiTest, FileStatesExactlyTheDpi) {
    const auto& [format, dpi] = GetParam();
    TTempFolder folder;
    const fs::path path = folder.File(format.fileName);
    format.save(Sample(), path, TPhysicalSize{dpi.dpi});
    EXPECT_EQ(StatedDensityOfFile(path),
              format.stated(static_cast<std::uint32_t>(dpi.dpi), dpi.perMetre));
    // Our reader still takes the file.
    EXPECT_EQ(LoadPictureFile(path).Width(), 7);
}

std::string
FormatAndDpiName(const ::testing::TestParamInfo<std::tuple<TFormatCase, TDpiCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" +
           std::to_string(std::get<1>(info.param).dpi);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, StatedDpiTest,
                         ::testing::Combine(::testing::ValuesIn(kFormats),
                                            ::testing::ValuesIn(kDpis)),
                         FormatAndDpiName);

class UnstatedDpiTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(UnstatedDpiTest, FileWithoutADpiStatesWhatItAlwaysHas) {
    TTempFolder folder;
    const fs::path path = folder.File(GetParam().fileName);
    GetParam().save(Sample(), path, std::nullopt);
    EXPECT_EQ(StatedDensityOfFile(path), GetParam().unstated);
}

// With the density put back, a file with a DPI is byte for byte the one without: the DPI touches
// nothing else, and leaving it out writes the bytes we always wrote.
TEST_P(UnstatedDpiTest, DpiChangesNothingButTheDensity) {
    TTempFolder folder;
    const fs::path with = folder.File(std::string("with_") + GetParam().fileName);
    const fs::path without = folder.File(std::string("without_") + GetParam().fileName);
    GetParam().save(Sample(), with, TPhysicalSize{300});
    GetParam().save(Sample(), without, std::nullopt);
    TBytes unstated = ReadAll(with);
    ASSERT_NE(unstated, ReadAll(without));
    GetParam().unstate(unstated);
    EXPECT_EQ(unstated, ReadAll(without));
}

TEST_P(UnstatedDpiTest, DpiOutsideTheRangeIsRefusedAndTheFileKept) {
    TTempFolder folder;
    const fs::path path = folder.File(GetParam().fileName);
    std::ofstream(path) << "keep me";
    for (const std::int32_t dpi : {0, -72, kMaxDpi + 1}) {
        EXPECT_THROW(GetParam().save(Sample(), path, TPhysicalSize{dpi}), std::invalid_argument)
            << dpi;
        // Before anything else: an empty bitmap would be written, or refused, without a look.
        EXPECT_THROW(GetParam().save(TBitmap(), path, TPhysicalSize{dpi}), std::invalid_argument)
            << dpi << " with an empty bitmap";
    }
    const TBytes kept = ReadAll(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, UnstatedDpiTest, ::testing::ValuesIn(kFormats), FormatName);

} // namespace
} // namespace dotforge::testing
