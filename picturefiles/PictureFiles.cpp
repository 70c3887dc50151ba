// Picture files by name: the format from the content (or the extension), the bytes through
// FileBytes and AtomicFile, and the codecs' failures turned into the messages the windows and the
// command-line tool show.

#include "picturefiles/PictureFiles.h"

#include "AtomicFile.h"
#include "FileBytes.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFormats.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace dotforge {

namespace {

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The part of the file name, without its folder, after the last dot.
std::string ExtensionOf(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerCase(name.substr(dot + 1));
}

[[noreturn]] void ThrowUnknownFormat(const std::filesystem::path& path) {
    const std::string extension = ExtensionOf(path);
    const bool iconOrMetafile = extension == "ico" || extension == "wmf" || extension == "emf";
    const std::string reason = iconOrMetafile ? "icons and metafiles hold no picture we can use"
                                              : "it is not a " + PictureFormatNames() + " file";
    throw EUnknownPictureFormat(path.string() + " is not a picture file we read: " + reason,
                                reason);
}

[[noreturn]] void ThrowForFile(const EDecodeError& error, const std::filesystem::path& path,
                               TPictureFormat format) {
    const std::string name = path.string();
    const std::string reason = error.what();
    switch (error.Failure()) {
    case TDecodeFailure::NotValid:
        throw EInvalidGraphic(name + " is not a valid " +
                                  std::string(PictureFormatEntry(format).name) + " file: " + reason,
                              reason);
    case TDecodeFailure::Truncated:
        throw EPictureFileError("Stream read error", reason);
    case TDecodeFailure::TooLarge:
        throw EPictureFileError(name + " is too large: " + reason, reason);
    case TDecodeFailure::JpegData: {
        // The message is the code; the reason keeps only libjpeg's words, not the code again.
        const std::string code = "JPEG error #" + std::to_string(error.LibraryCode());
        const std::string prefix = code + ": ";
        throw EPictureFileError(code, reason.rfind(prefix, 0) == 0 ? reason.substr(prefix.size())
                                                                   : reason);
    }
    case TDecodeFailure::PngData:
        throw EPictureFileError("Cannot read PNG file " + name + ": " + reason, reason);
    }
    throw EPictureFileError(name + ": " + reason, reason);
}

} // namespace

std::optional<TPictureFormat> PictureFormatOf(const std::filesystem::path& path) {
    const std::string extension = ExtensionOf(path);
    for (const TPictureFormatEntry& entry : PictureFormats())
        for (std::string_view known : entry.extensions)
            if (extension == known) return entry.format;
    return std::nullopt;
}

TPicture LoadPictureFile(const std::filesystem::path& path, bool* endsEarly) {
    TBytes bytes = ReadFileBytes(path);
    // The name counts only where the bytes say nothing: an empty file, one cut short, or one of
    // no format we know, which the format of its name then explains best.
    std::optional<TPictureFormat> format = PictureFormatOfContent(bytes);
    if (!format) format = PictureFormatOf(path);
    if (!format) ThrowUnknownFormat(path);
    TDecodeNotes notes;
    try {
        TBitmap bitmap = PictureFormatEntry(*format).read(bytes, notes);
        // The bytes go as soon as the pixels are out: a small file may declare a huge picture.
        TBytes().swap(bytes);
        if (endsEarly) *endsEarly = notes.endsEarly;
        return TPicture(std::move(bitmap)); // a bitmap without pixels makes no picture
    } catch (const EDecodeError& error) {
        ThrowForFile(error, path, *format);
    }
}

void SaveBmpFile(const TBitmap& bitmap, const std::filesystem::path& path,
                 std::optional<TPhysicalSize> size) {
    SavePictureFile(bitmap, path, TPictureFormat::Bmp, 0, size);
}

void SaveJpegFile(const TBitmap& bitmap, const std::filesystem::path& path, int quality,
                  std::optional<TPhysicalSize> size) {
    SavePictureFile(bitmap, path, TPictureFormat::Jpeg, quality, size);
}

void SavePngFile(const TBitmap& bitmap, const std::filesystem::path& path,
                 std::optional<TPhysicalSize> size) {
    SavePngFileOnThreads(bitmap, path, size, 0);
}

void SavePngFileOnThreads(const TBitmap& bitmap, const std::filesystem::path& path,
                          std::optional<TPhysicalSize> size, unsigned threads) {
    SavePictureFile(bitmap, path, TPictureFormat::Png, 0, size, threads);
}

void SavePictureFile(const TBitmap& bitmap, const std::filesystem::path& path,
                     TPictureFormat format, int quality, std::optional<TPhysicalSize> size,
                     unsigned threads) {
    WriteFileAtomically(path, PictureFormatEntry(format).write(bitmap, {quality, size, threads}));
}

} // namespace dotforge
