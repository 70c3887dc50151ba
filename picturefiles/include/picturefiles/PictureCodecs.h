#pragma once

// The codecs behind PictureFiles.h, working on bytes in memory so that tests and fuzz targets need
// no files. Decoders throw EDecodeError; PictureFiles.cpp turns that into the public exceptions,
// which name the file.

#include "picturefiles/PictureFiles.h"
#include "pixelbuffer/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace dotforge {

using TBytes = std::vector<std::uint8_t>;
using TByteSpan = std::span<const std::uint8_t>;

// What a decoder will allocate for. Files that declare more are refused before any pixel memory
// is taken.
struct TPictureLimits {
    std::int64_t maxSide = 65535;
    std::int64_t maxPixels = std::int64_t{1} << 28;
};

// What a decoder noticed about a picture it still decoded.
struct TDecodeNotes {
    bool endsEarly = false; // a JPEG whose data stops before its last row
};

enum class TDecodeFailure {
    NotValid,  // not a picture of this format, or one we do not read
    Truncated, // a BMP that ends inside its headers, colour table or pixel data
    TooLarge,  // declares a picture beyond TPictureLimits
    JpegData,  // libjpeg accepted the header but gave up on the data
    PngData,   // libpng accepted the header but gave up on the data
};

// what() is the reason in words, without a file name.
class EDecodeError : public std::runtime_error {
  public:
    EDecodeError(TDecodeFailure failure, const std::string& reason, int libraryCode = 0)
        : std::runtime_error(reason), failure_(failure), libraryCode_(libraryCode) {}

    TDecodeFailure Failure() const { return failure_; }
    // libjpeg's message code for the JPEG failures; 0 otherwise.
    int LibraryCode() const { return libraryCode_; }

  private:
    TDecodeFailure failure_;
    int libraryCode_;
};

// Throws EDecodeError(TooLarge) unless width x height lies within the limits.
void CheckPictureSize(std::int64_t width, std::int64_t height, const TPictureLimits& limits);

// A BMP as stored: its own bits per pixel and colour table (unusual bit-field layouts become
// pf24bit or pf32bit). Empty input gives an empty bitmap.
TBitmap DecodeBmp(TByteSpan data, const TPictureLimits& limits = {});
// Always pf24bit; a greyscale file goes through libjpeg's 236-level quantiser. A file that ends
// early decodes with its missing rows grey, and says so in notes.
TBitmap DecodeJpeg(TByteSpan data, const TPictureLimits& limits = {},
                   TDecodeNotes* notes = nullptr);
// Grey files as pf8bit over a grey colour table, the rest as pf24bit: palette expanded, 16-bit
// channels scaled to 8, alpha dropped.
TBitmap DecodePng(TByteSpan data, const TPictureLimits& limits = {});

// Encoders take any pixel format and throw EPictureFileError: "JPEG error #<code>" or
// "PNG error: <text>" when the library gives up. An empty bitmap gives empty BMP and JPEG data
// (as it always has); PNG cannot hold an empty picture and refuses it. The physical size is
// written as TPhysicalSize says; one outside its range throws std::invalid_argument.
TBytes EncodeBmp(const TBitmap& bitmap, std::optional<TPhysicalSize> size = std::nullopt);
TBytes EncodeJpeg(const TBitmap& bitmap, int quality,
                  std::optional<TPhysicalSize> size = std::nullopt);
// PNG takes the smallest exact form (1-bit grey, 8-bit grey, a palette of 1 to 8 bits, 8-bit RGB)
// and deflates on up to `threads` threads (0: every core); the bytes do not depend on the count.
TBytes EncodePng(const TBitmap& bitmap, std::optional<TPhysicalSize> size = std::nullopt,
                 unsigned threads = 0);

} // namespace dotforge
