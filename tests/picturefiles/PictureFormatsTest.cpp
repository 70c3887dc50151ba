// Pictures are read by what their bytes are, not by what their names say; the table's entries
// agree with themselves.

#include "picturefiles/PictureFormats.h"
#include "picturefiles/PictureFiles.h"
#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace dotforge::testing {
namespace {

namespace fs = std::filesystem;

// All 18 pixels differ, so a picture read back with swapped channels, a flipped side or a shifted
// row does not pass for this one. The largest products are 40 * 5 = 200 and 90 * 2 = 180, so
// neither cast wraps.
TBitmap Sample() {
    TBitmap bitmap(6, 3, TPixelFormat::pf24bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            bitmap.SetColor(x, y, {std::uint8_t(40 * x), std::uint8_t(90 * y), 200});
    return bitmap;
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps the bytes as given, where text mode may translate line ends. The temporary
    // stream closes at the end of the statement, before the caller goes on to read the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each entry's writer makes what its own content check, and no other, recognises; each of its
// extensions names it.
TEST(PictureFormatsTest, EveryEntryKnowsWhatItWrites) {
    for (const TPictureFormatEntry& entry : PictureFormats()) {
        const TBytes bytes = entry.write(Sample(), {});
        // The entry itself is among the others, so its own check must say yes and the rest must
        // say no to the same bytes.
        for (const TPictureFormatEntry& other : PictureFormats())
            EXPECT_EQ(other.hasSignature(bytes), other.format == entry.format)
                << entry.name << " read as " << other.name;
        for (std::string_view extension : entry.extensions)
            EXPECT_EQ(PictureFormatOf("picture." + std::string(extension)), entry.format);
    }
}

struct TMisnamed {
    TPictureFormat written;
    const char* name;
    // googletest finds this by argument-dependent lookup and prints the name in place of the
    // object's raw bytes.
    friend void PrintTo(const TMisnamed& c, std::ostream* os) { *os << c.name; }
};

class MisnamedPictureTest : public ::testing::TestWithParam<TMisnamed> {};

// A PNG named .jpg failed as "not a valid JPEG file".
TEST_P(MisnamedPictureTest, LoadsByItsContent) {
    TTempFolder folder;
    const fs::path path = folder.File(GetParam().name);
    // The format is passed apart from the path, which is how PNG bytes come to lie under
    // "png.jpg".
    SavePictureFile(Sample(), path, GetParam().written, 95, std::nullopt);
    const TPicture loaded = LoadPictureFile(path);
    // An assertion, since the bitmap is dereferenced further down.
    ASSERT_TRUE(loaded.HasBitmap());
    EXPECT_EQ(loaded.Width(), 6);
    EXPECT_EQ(loaded.Height(), 3);
    // JPEG is lossy, so for it the size alone is compared.
    if (GetParam().written != TPictureFormat::Jpeg) {
        EXPECT_TRUE(SamePixels(Sample(), *loaded.Bitmap()));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, MisnamedPictureTest,
                         ::testing::Values(TMisnamed{TPictureFormat::Png, "png.jpg"},
                                           TMisnamed{TPictureFormat::Bmp, "bmp.png"},
                                           TMisnamed{TPictureFormat::Jpeg, "jpeg.bmp"},
                                           TMisnamed{TPictureFormat::Png, "png.gif"},
                                           TMisnamed{TPictureFormat::Jpeg,
                                                     "jpeg-without-extension"}));

struct TContentCase {
    const char* name;
    // Holds its own length, as the bytes of a case may include zeros.
    std::string bytes;
    std::optional<TPictureFormat> format;
    friend void PrintTo(const TContentCase& c, std::ostream* os) { *os << c.name; }
};

class ContentCheckTest : public ::testing::TestWithParam<TContentCase> {};

TEST_P(ContentCheckTest, NamesTheFormatOnlyForAWholeSignature) {
    const std::string& bytes = GetParam().bytes;
    const TByteSpan data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(PictureFormatOfContent(data), GetParam().format);
}

// "BM", a 14-byte file header, then the info header's size.
std::string BmpStart(char infoHeaderSize) {
    // 2 + 12 + 1 + 3 = 18 bytes. The size is little-endian, so 40 is stored as 40, 0, 0, 0.
    return "BM" + std::string(12, '\0') + std::string(1, infoHeaderSize) + std::string(3, '\0');
}

// "png_cut_short" lacks the last of the signature's eight bytes. "bm_then_text" has "otor" at
// bytes 14 to 17, where a bitmap has its info header's size. "bm_alone" passes its length of 4,
// without which the string would stop after "BM".
INSTANTIATE_TEST_SUITE_P(
    Bytes, ContentCheckTest,
    ::testing::Values(TContentCase{"empty", "", std::nullopt},
                      TContentCase{"png", "\x89PNG\r\n\x1a\n", TPictureFormat::Png},
                      TContentCase{"png_cut_short", "\x89PNG\r\n\x1a", std::nullopt},
                      TContentCase{"jpeg", "\xFF\xD8\xFF\xE0", TPictureFormat::Jpeg},
                      TContentCase{"jpeg_cut_short", "\xFF\xD8", std::nullopt},
                      TContentCase{"bmp", BmpStart(40), TPictureFormat::Bmp},
                      TContentCase{"bmp_core_header", BmpStart(12), TPictureFormat::Bmp},
                      // A text that happens to start with the two letters.
                      TContentCase{"bm_then_text", "BMW cars and motorbikes", std::nullopt},
                      TContentCase{"bm_alone", std::string("BM\0\0", 4), std::nullopt},
                      TContentCase{"gif", "GIF89a", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFormatsTest, AFileOfNoFormatSaysWhatItIsNot) {
    TTempFolder folder;
    const fs::path path = folder.File("depth.gif");
    WriteAll(path, "GIF89a and more");
    try {
        // Has to throw. An exception of another type is not caught below, and googletest then
        // fails the test.
        LoadPictureFile(path);
        FAIL() << "loaded";
    } catch (const EUnknownPictureFormat& error) {
        EXPECT_EQ(std::string(error.what()),
                  path.string() + " is not a picture file we read: it is not a BMP, JPEG or PNG "
                                  "file");
    }
}

// The help texts and messages quote these; they read as they did before the table.
TEST(PictureFormatsTest, ListsReadAsTheTextsQuoteThem) {
    EXPECT_EQ(PictureFormatNames(), "BMP, JPEG or PNG");
    EXPECT_EQ(PictureExtensions(), ".bmp, .jpg, .jpeg or .png");
    EXPECT_EQ(PictureExtensions(", ", ", "), ".bmp, .jpg, .jpeg, .png");
    // The third argument joins the extensions of one format, hence ".jpg/.jpeg"; the second stands
    // before the last format.
    EXPECT_EQ(PictureExtensions(", ", " or ", "/"), ".bmp, .jpg/.jpeg or .png");
}

} // namespace
} // namespace dotforge::testing
