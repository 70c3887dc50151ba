/*
 * Saves and loads pictures on the real file system, inside temporary folders. Loading is followed
 * from the choice of format by extension to the exception type and message for each kind of bad
 * file. Saving is followed through round trips and through forced failures, after which the old
 * file must be intact. The save tests share a fixture that holds the folder and the old contents.
 * Pipes, file-size limits and the user id are reached through POSIX calls.
 */
#include "picturefiles/PictureFiles.h"
#include "testpictures/BmpBuilder.h"
#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <jerror.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotforge::testing {
namespace {

namespace fs = std::filesystem;

// An empty format means the name is not one of a picture we read.
struct TNameCase {
    const char* name;
    std::optional<TPictureFormat> format;

    friend void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.name; }
};

class PictureFormatTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(PictureFormatTest, ComesFromTheExtensionAfterTheLastDot) {
    EXPECT_EQ(PictureFormatOf(GetParam().name), GetParam().format);
}

// Case is ignored and only the last extension counts, so old.png.bmp is a BMP. A dot in a folder's
// name is not an extension, and a trailing dot leaves an empty one; both give no format.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureFormatTest,
    ::testing::Values(
        TNameCase{"depth.bmp", TPictureFormat::Bmp}, TNameCase{"DEPTH.BMP", TPictureFormat::Bmp},
        TNameCase{"photo.Jpg", TPictureFormat::Jpeg}, TNameCase{"photo.JPEG", TPictureFormat::Jpeg},
        TNameCase{"texture.png", TPictureFormat::Png},
        TNameCase{"old.png.bmp", TPictureFormat::Bmp},
        TNameCase{"pictures.bmp/noextension", std::nullopt}, TNameCase{"depth", std::nullopt},
        TNameCase{"depth.", std::nullopt}, TNameCase{"icon.ico", std::nullopt},
        TNameCase{"drawing.wmf", std::nullopt}, TNameCase{"drawing.emf", std::nullopt},
        TNameCase{"photo.gif", std::nullopt}, TNameCase{"photo.jpg.txt", std::nullopt}));

// At the default size no value wraps: blue ends at 160 and green at 180. A row is 5 * 3 = 15
// bytes, which BMP pads to 16, so round trips also cover padding. Larger pictures wrap, as at x =
// 7, where 280 is stored as 24.
TBitmap Sample(int width = 5, int height = 4) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y, {std::uint8_t(40 * x), std::uint8_t(60 * y), std::uint8_t(200)});
    return bitmap;
}

// A file that cannot be opened reads as no bytes, so it looks the same as an empty one here.
TBytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a test loads it.
void WriteAll(const fs::path& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(PictureFilesTest, LosslessFormatsRoundTripExactly) {
    TTempFolder folder;
    const TBitmap original = Sample();
    SaveBmpFile(original, folder.File("round.BMP"));
    SavePngFile(original, folder.File("round.Png"));
    for (const char* name : {"round.BMP", "round.Png"}) {
        const TPicture loaded = LoadPictureFile(folder.File(name));
        // Asserted, not expected, because the next line dereferences the bitmap.
        ASSERT_TRUE(loaded.HasBitmap()) << name;
        EXPECT_TRUE(SamePixels(original, *loaded.Bitmap())) << name;
    }
}

TEST(PictureFilesTest, JpegRoundTripKeepsTheSize) {
    TTempFolder folder;
    // Neither 33 nor 17 is a multiple of the 8-pixel block, so the decoder must cut off the
    // padding that fills the last blocks.
    SaveJpegFile(Sample(33, 17), folder.File("round.jpeg"), 80);
    const TPicture loaded = LoadPictureFile(folder.File("round.jpeg"));
    EXPECT_EQ(loaded.Width(), 33);
    EXPECT_EQ(loaded.Height(), 17);
}

TEST(PictureFilesTest, BmpWriterWritesUncompressed24BitWhateverTheName) {
    TTempFolder folder;
    TBitmap indexed(3, 2, TPixelFormat::pf8bit);
    indexed.Palette() = {{1, 2, 3}, {4, 5, 6}};
    indexed.SetColor(1, 1, {4, 5, 6});
    SaveBmpFile(indexed, folder.File("result.jpg"));
    const TBytes file = ReadAll(folder.File("result.jpg"));
    // File header 14, info header 40, then two rows of 3 * 3 = 9 bytes, each padded to 12: 78
    // bytes and no palette, although the source is indexed.
    ASSERT_EQ(file.size(), 14u + 40u + 2 * 12u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[28], 24); // bits per pixel
    EXPECT_EQ(file[30], 0);  // no compression
    // The loader goes by extension, so the BMP data has to be renamed before it can be read back.
    fs::rename(folder.File("result.jpg"), folder.File("result.bmp"));
    EXPECT_TRUE(SamePixels(indexed, *LoadPictureFile(folder.File("result.bmp")).Bitmap()));
}

// A BMP of zero bytes is a valid way to store no picture, unlike an empty JPEG, which is an error
// in the tests below.
TEST(PictureFilesTest, EmptyBitmapSavesAsAnEmptyBmpThatLoadsAsNoPicture) {
    TTempFolder folder;
    SaveBmpFile(TBitmap(), folder.File("empty.bmp"));
    EXPECT_EQ(fs::file_size(folder.File("empty.bmp")), 0u);
    EXPECT_FALSE(LoadPictureFile(folder.File("empty.bmp")).HasBitmap());
}

// Silent stands for EInvalidGraphic and Shown for EPictureFileError; the handler that catches the
// exception decides which one is compared.
enum class TErrorKind { Silent, Shown };

struct TLoadError {
    const char* name;
    const char* fileName;
    std::function<void(const fs::path&)> make; // null: the file does not exist
    TErrorKind kind;
    std::string message; // '*' stands for the file's path

    friend void PrintTo(const TLoadError& c, std::ostream* os) { *os << c.name; }
};

class LoadErrorTest : public ::testing::TestWithParam<TLoadError> {};

TEST_P(LoadErrorTest, ThrowsTheSystemMessage) {
    const TLoadError& c = GetParam();
    TTempFolder folder;
    const fs::path path = folder.File(c.fileName);
    // Without a builder nothing is created, and the path stays missing.
    if (c.make) c.make(path);
    std::string expected = c.message;
    // Only the first star is replaced, and messages without one are compared as they stand. The
    // path is known only now, since each test has its own folder.
    if (const auto star = expected.find('*'); star != std::string::npos)
        expected.replace(star, 1, path.string());
    try {
        LoadPictureFile(path);
        FAIL() << "loaded";
    } catch (const EInvalidGraphic& error) {
        EXPECT_EQ(c.kind, TErrorKind::Silent) << error.what();
        // Only the start is compared, so the library's wording after the colon may vary. A message
        // shorter than expected still fails, as substr then returns less.
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
        EXPECT_FALSE(error.Reason().empty());
    } catch (const EPictureFileError& error) {
        EXPECT_EQ(c.kind, TErrorKind::Shown) << error.what();
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
        EXPECT_FALSE(error.Reason().empty());
    }
}

// Wraps the bytes in a function that writes them once the test knows its path. The lambda keeps
// its own copy, because the argument is gone by then.
auto Bytes(TBytes bytes) {
    return [bytes](const fs::path& path) { WriteAll(path, bytes); };
}

// With a 40-byte info header the colour table starts at byte 54 and takes 256 * 4 = 1024 bytes.
// Cutting at 100 leaves 46 of them, so the headers are whole and reading fails within the table.
TBytes BmpCutInsideColourTable() {
    TBmpRecipe recipe{.width = 1, .height = 1, .bitCount = 8, .pixels = {0, 0, 0, 0}};
    recipe.palette.resize(256);
    TBytes file = BuildBmp(recipe);
    file.resize(100);
    return file;
}

// The extension picks the decoder, not the content: GIF bytes named depth.bmp fail as a bad BMP.
// The oversized BMP would need 100000 * 100000 * 3 bytes, 30 GB, but its recipe supplies no
// pixels, so it must be refused from its header alone.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadErrorTest,
    ::testing::Values(
        TLoadError{"missing", "missing.bmp", nullptr, TErrorKind::Shown, "Cannot open file *"},
        TLoadError{"folder", "folder.png", [](const fs::path& p) { fs::create_directory(p); },
                   TErrorKind::Shown, "Cannot open file *"},
        // A named pipe must be refused at once, not waited on until a writer comes.
        TLoadError{"named_pipe", "pipe.bmp", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
                   TErrorKind::Shown, "Cannot open file *"},
        TLoadError{"unknown_extension", "depth.gif", Bytes({1, 2, 3}), TErrorKind::Silent,
                   "* is not a picture file we read"},
        TLoadError{"icon", "depth.ico", Bytes({0, 0, 1, 0}), TErrorKind::Silent,
                   "* is not a picture file we read"},
        TLoadError{"no_extension", "depth", Bytes({1, 2, 3}), TErrorKind::Silent,
                   "* is not a picture file we read"},
        TLoadError{"invalid_bmp", "depth.bmp",
                   Bytes({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0}),
                   TErrorKind::Silent, "* is not a valid BMP file: "},
        TLoadError{"bmp_cut_in_colour_table", "depth.bmp", Bytes(BmpCutInsideColourTable()),
                   TErrorKind::Shown, "Stream read error"},
        TLoadError{"bmp_too_large", "depth.bmp",
                   Bytes(BuildBmp({.width = 100000, .height = 100000, .bitCount = 24})),
                   TErrorKind::Shown, "* is too large: "},
        TLoadError{"jpeg_header_rejected", "depth.jpg", Bytes({'B', 'M', 0, 0}), TErrorKind::Silent,
                   "* is not a valid JPEG file: JPEG error #"},
        TLoadError{"empty_jpeg", "depth.JPG", Bytes({}), TErrorKind::Shown,
                   "JPEG error #" + std::to_string(JERR_INPUT_EMPTY)},
        TLoadError{"invalid_png", "depth.png", Bytes({0x89, 'P', 'N', 'G', 0, 0, 0, 0}),
                   TErrorKind::Silent, "* is not a valid PNG file: "}),
    [](const auto& info) { return std::string(info.param.name); });

// The message must not gain the folder's name, the reason or anything else.
TEST(PictureFilesTest, StreamAndJpegErrorsAreExactlyTheSystemTexts) {
    TTempFolder folder;
    WriteAll(folder.File("cut.bmp"), BmpCutInsideColourTable());
    WriteAll(folder.File("empty.jpeg"), {});
    // The inner handler checks the text and rethrows, so that EXPECT_THROW still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                LoadPictureFile(folder.File("cut.bmp"));
            } catch (const EPictureFileError& e) {
                EXPECT_STREQ(e.what(), "Stream read error");
                throw;
            }
        },
        EPictureFileError);
    try {
        LoadPictureFile(folder.File("empty.jpeg"));
        FAIL() << "an empty JPEG loaded";
    } catch (const EPictureFileError& e) {
        EXPECT_EQ(std::string(e.what()), "JPEG error #" + std::to_string(JERR_INPUT_EMPTY));
    }
}

// GoogleTest builds a new fixture for each test, so every case starts with an empty folder of its
// own.
class SaveFailureTest : public ::testing::Test {
  protected:
    // Whatever the save did, the folder must hold exactly these files afterwards: no
    // temporaries left behind.
    void ExpectFolderHolds(std::vector<std::string> names) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            found.push_back(entry.path().filename().string());
        // Directory order is unspecified, so both lists are sorted before they are compared.
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
    }

    TTempFolder folder_;
    const TBytes old_{'o', 'l', 'd'};
};

TEST_F(SaveFailureTest, MissingFolderIsCannotCreate) {
    const fs::path target = folder_.File("nowhere") / "result.bmp";
    try {
        SaveBmpFile(Sample(), target);
        FAIL() << "saved";
    } catch (const EPictureFileError& e) {
        // The message must name the path the caller gave, not that of a temporary file. The empty
        // list below also shows that the missing folder was not created.
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + target.string());
    }
    ExpectFolderHolds({});
}

TEST_F(SaveFailureTest, FolderInTheWayIsCannotCreate) {
    fs::create_directory(folder_.File("result.png"));
    EXPECT_THROW(SavePngFile(Sample(), folder_.File("result.png")), EPictureFileError);
    EXPECT_TRUE(fs::is_directory(folder_.File("result.png")));
    ExpectFolderHolds({"result.png"});
}

TEST_F(SaveFailureTest, EncoderFailureKeepsTheOldFile) {
    WriteAll(folder_.File("result.png"), old_);
    // PNG cannot hold a picture of zero size, so the empty bitmap makes the encoder fail before
    // the target may be touched.
    EXPECT_THROW(SavePngFile(TBitmap(), folder_.File("result.png")), EPictureFileError);
    EXPECT_EQ(ReadAll(folder_.File("result.png")), old_);
    ExpectFolderHolds({"result.png"});
}

// A file-size limit makes the write fail part-way, as a full disk would.
TEST_F(SaveFailureTest, WriteFailurePartWayKeepsTheOldFile) {
    WriteAll(folder_.File("result.bmp"), old_);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        // The file would be 54 + 200 * 600 = 120054 bytes, far beyond the 4096 allowed.
        SaveBmpFile(Sample(200, 200), folder_.File("result.bmp"));
        // FAIL would return at once and leave the limit and the signal handler changed for the
        // rest of the process; ADD_FAILURE lets the lines that restore them run.
        ADD_FAILURE() << "saved";
    } catch (const EPictureFileError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadAll(folder_.File("result.bmp")), old_);
    ExpectFolderHolds({"result.bmp"});
}

TEST_F(SaveFailureTest, ReadOnlyFileIsCannotCreate) {
    // Root passes permission checks, so the save would succeed and the test would prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    WriteAll(folder_.File("result.bmp"), old_);
    fs::permissions(folder_.File("result.bmp"), fs::perms::owner_read);
    // Renaming a new file over this one needs write access only to the folder, so the save has to
    // respect the file's own permissions for this to throw.
    EXPECT_THROW(SaveBmpFile(Sample(), folder_.File("result.bmp")), EPictureFileError);
    EXPECT_EQ(ReadAll(folder_.File("result.bmp")), old_);
}

TEST_F(SaveFailureTest, ReplacedFileKeepsItsPermissions) {
    WriteAll(folder_.File("result.jpg"), old_);
    fs::permissions(folder_.File("result.jpg"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A newly created file takes its permissions from the umask, so the old ones must be carried
    // over. The last check shows that the contents really were replaced.
    SaveJpegFile(Sample(), folder_.File("result.jpg"), 60);
    EXPECT_EQ(fs::status(folder_.File("result.jpg")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(ReadAll(folder_.File("result.jpg")), old_);
}

TEST_F(SaveFailureTest, SavingThroughALinkReplacesItsTarget) {
    WriteAll(folder_.File("real.bmp"), old_);
    // The link's target is relative and is resolved from the link's own folder.
    fs::create_symlink("real.bmp", folder_.File("link.bmp"));
    SaveBmpFile(Sample(), folder_.File("link.bmp"));
    // A rename onto the link's path would replace the link itself with a plain file and leave
    // real.bmp old; this check and the next rule out both.
    EXPECT_TRUE(fs::is_symlink(folder_.File("link.bmp")));
    EXPECT_TRUE(SamePixels(Sample(), *LoadPictureFile(folder_.File("real.bmp")).Bitmap()));
}

} // namespace
} // namespace dotforge::testing
