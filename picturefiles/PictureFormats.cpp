/*
 * Keeps one table with an entry for each picture format: its names, extensions, largest side,
 * signature test, and the functions that decode and encode it. Every query here walks or indexes
 * that table, so its order is also the order in which signatures are tried and names and
 * extensions are listed. Loading finds an entry by content or by name and calls its reader; saving
 * calls its writer with one set of options, from which each format takes what it needs.
 */
#include "picturefiles/PictureFormats.h"

#include "BmpLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dotforge {

namespace {

// The length is compared first because std::equal reads as many bytes of data as the signature
// has. Data shorter than the signature gives false.
bool StartsWith(TByteSpan data, std::span<const std::uint8_t> signature) {
    return data.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), data.begin());
}

// Start of image and the first marker's lead byte.
bool HasJpegSignature(TByteSpan data) {
    static constexpr std::array<std::uint8_t, 3> kSignature{0xFF, 0xD8, 0xFF};
    return StartsWith(data, kSignature);
}

bool HasPngSignature(TByteSpan data) {
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                            '\r', '\n', 0x1A, '\n'};
    return StartsWith(data, kSignature);
}

// Built on the first call, which the language makes safe across threads, and never changed
// afterwards, so the references and spans handed out from it stay valid while the program runs.
const std::vector<TPictureFormatEntry>& Table() {
    static const std::vector<TPictureFormatEntry> table{
        {TPictureFormat::Bmp,
         "BMP",
         "BMP",
         {"bmp"},
         false,
         TPictureLimits{}.maxSide, // what we read back
         HasBmpSignature,
         [](TByteSpan data, TDecodeNotes&) { return DecodeBmp(data); },
         [](const TBitmap& bitmap, const TPictureSaving& saving) {
             // Quality and thread count have no effect on a BMP.
             return EncodeBmp(bitmap, saving.size);
         }},
        // "Jpeg files (*.JPG)", as the classic save dialog named them.
        {TPictureFormat::Jpeg,
         "JPEG",
         "Jpeg",
         {"jpg", "jpeg"},
         true,
         65500, // libjpeg's largest dimension
         HasJpegSignature,
         [](TByteSpan data, TDecodeNotes& notes) { return DecodeJpeg(data, {}, &notes); },
         [](const TBitmap& bitmap, const TPictureSaving& saving) {
             // The only writer that uses the quality.
             return EncodeJpeg(bitmap, saving.quality, saving.size);
         }},
        {TPictureFormat::Png,
         "PNG",
         "PNG",
         {"png"},
         false,
         TPictureLimits{}.maxSide, // what we read back
         HasPngSignature,
         [](TByteSpan data, TDecodeNotes&) { return DecodePng(data); },
         [](const TBitmap& bitmap, const TPictureSaving& saving) {
             // The only writer that uses the thread count.
             return EncodePng(bitmap, saving.size, saving.threads);
         }},
    };
    return table;
}

// items joined by between, with last before the final one.
std::string Listed(const std::vector<std::string>& items, std::string_view between,
                   std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes in front of each item but the first. Items a, b, c with ", " and " or
        // " give "a, b or c"; two items use only last, one item uses neither, and no items give an
        // empty text.
        if (i > 0) text += i + 1 == items.size() ? last : between;
        text += items[i];
    }
    return text;
}

} // namespace

std::span<const TPictureFormatEntry> PictureFormats() {
    return Table();
}

const TPictureFormatEntry& PictureFormatEntry(TPictureFormat format) {
    for (const TPictureFormatEntry& entry : Table())
        if (entry.format == format) return entry;
    return Table().front(); // every member has an entry
}

// The first entry whose signature fits wins. With no match, LoadPictureFile falls back on the
// extension.
std::optional<TPictureFormat> PictureFormatOfContent(TByteSpan data) {
    for (const TPictureFormatEntry& entry : Table())
        if (entry.hasSignature(data)) return entry.format;
    return std::nullopt;
}

std::optional<std::string> PictureSizeProblem(TPictureFormat format, std::int64_t width,
                                              std::int64_t height) {
    const TPictureFormatEntry& entry = PictureFormatEntry(format);
    // A side equal to the limit still fits: a JPEG of 65500 x 100 passes, while 65501 x 100 gets
    // the message. No value means no problem.
    if (width <= entry.maxSide && height <= entry.maxSide) return std::nullopt;
    // Appended to one string: GCC 12 at -O3 sees a false -Wrestrict in "literal" + std::string.
    std::string text = "a ";
    text += entry.name;
    text += " file holds at most " + std::to_string(entry.maxSide) +
            " pixels a side, and the picture would be " + std::to_string(width) + " x " +
            std::to_string(height);
    return text;
}

std::string PictureFormatNames(std::string_view last) {
    std::vector<std::string> names;
    for (const TPictureFormatEntry& entry : Table())
        names.emplace_back(entry.name);
    return Listed(names, ", ", last);
}

// Joins twice: the extensions within a format by sameFormat, then the formats by between and last.
// With ", ", " and " and "/" the result is ".bmp, .jpg/.jpeg and .png".
std::string PictureExtensions(std::string_view between, std::string_view last,
                              std::string_view sameFormat) {
    std::vector<std::string> formats;
    for (const TPictureFormatEntry& entry : Table()) {
        std::vector<std::string> extensions;
        for (std::string_view extension : entry.extensions)
            extensions.push_back(std::string(".").append(extension));
        formats.push_back(Listed(extensions, sameFormat, sameFormat));
    }
    return Listed(formats, between, last);
}

} // namespace dotforge
