#pragma once

#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/Picture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace dotforge {

enum class TPictureFormat { Bmp, Jpeg, Png };

// The size a picture file states for its pixels, so that printing it at 100 % gives the inches
// the stereogram was made for: PNG in a pHYs chunk (pixels per metre), JPEG as its JFIF density
// (dots per inch), BMP in biXPelsPerMeter and biYPelsPerMeter. The same both ways. From 1 to
// kMaxDpi, the most a JFIF density holds; anything else makes a writer throw
// std::invalid_argument before it writes. Without one, those fields stay as they always were:
// 0 pixels per metre, a JFIF aspect ratio of 1:1 and no pHYs chunk.
struct TPhysicalSize {
    std::int32_t dpi = 0;
};
inline constexpr std::int32_t kMaxDpi = 65535;

// A picture file that cannot be read or written; the message names the file and says why, or is
// one of the system's fixed texts ("Stream read error", "JPEG error #<code>").
class EPictureFileError : public std::runtime_error {
  public:
    explicit EPictureFileError(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(std::move(reason)) {}

    // Why, in more words than the message: the system's error text, the library's own message
    // or the part of the file that is wrong. Empty when the message says it all. The windows
    // show the message alone; the command-line tool adds this.
    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

// The file is not a picture we can read: of no format we know, a BMP that is not valid, a JPEG
// whose header libjpeg rejects, a PNG whose header libpng rejects. The windows leave the picture
// unchanged and stay silent about this family; the command-line tool reports it.
class EInvalidGraphic : public EPictureFileError {
  public:
    using EPictureFileError::EPictureFileError;
};

// Neither the file's first bytes nor its extension name a picture format we know
// (PictureFormats.h). The windows stay silent about it; the command-line tool reports it.
class EUnknownPictureFormat : public EInvalidGraphic {
  public:
    using EInvalidGraphic::EInvalidGraphic;
};

// By the extension after the last dot, case ignored: what a file of this name is written as.
std::optional<TPictureFormat> PictureFormatOf(const std::filesystem::path& path);

// Reads a picture file of the format its first bytes show, or, where they show none (an empty
// file, one cut short, one of no format we know), the format its extension names: a BMP as stored
// (its own bits per pixel and colour table), a grey PNG as pf8bit over a grey colour table, other
// JPEG and PNG files as pf24bit. Throws the EInvalidGraphic family for files that are not pictures
// we read, and EPictureFileError for the rest: "Cannot open file <name>", "Stream read error" (a
// BMP that ends inside its headers, colour table or pixels), "JPEG error #<code>" (a JPEG whose
// data libjpeg cannot decode, or an empty JPEG file), "Cannot read PNG file <name>:
// ...", "<name> is too large: ..." (more than 65535 pixels a side or 2^28 in all, refused before
// anything is allocated). Never returns a partly read picture except where a truncated JPEG is
// decoded as far as its data goes (its missing rows grey; endsEarly, when asked for, says so). A
// BMP file that holds no pixels (zero length, or a width or height of 0) gives a picture without
// a bitmap.
TPicture LoadPictureFile(const std::filesystem::path& path, bool* endsEarly = nullptr);

// Writes the bitmap whole or not at all: through a temporary file in the target folder that
// replaces the target only once complete. Throws EPictureFileError: "Cannot create file <name>"
// when the file cannot be created or replaced, "Stream write error" when writing fails part-way,
// "JPEG error #<code>" or "PNG error: <text>" when the library gives up; the target is then as it
// was. BMP is always uncompressed 24-bit and JPEG always baseline JFIF, whatever the name's
// extension; PNG is the smallest exact form of the pixels. An empty bitmap gives an empty BMP or
// JPEG file, as it always has; PNG refuses it. The physical size, when given, goes into the file as
// TPhysicalSize says.
void SaveBmpFile(const TBitmap& bitmap, const std::filesystem::path& path,
                 std::optional<TPhysicalSize> size = std::nullopt);
void SaveJpegFile(const TBitmap& bitmap, const std::filesystem::path& path, int quality,
                  std::optional<TPhysicalSize> size = std::nullopt);
void SavePngFile(const TBitmap& bitmap, const std::filesystem::path& path,
                 std::optional<TPhysicalSize> size = std::nullopt);
// As SavePngFile, deflating on up to `threads` threads (0: every core, as SavePngFile does); the
// file does not depend on the count.
void SavePngFileOnThreads(const TBitmap& bitmap, const std::filesystem::path& path,
                          std::optional<TPhysicalSize> size, unsigned threads);
// In the given format (PictureFormats.h); quality is the JPEG's, threads the PNG's.
void SavePictureFile(const TBitmap& bitmap, const std::filesystem::path& path,
                     TPictureFormat format, int quality, std::optional<TPhysicalSize> size,
                     unsigned threads = 0);

} // namespace dotforge
