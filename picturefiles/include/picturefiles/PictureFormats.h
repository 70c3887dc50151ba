#pragma once

// The picture formats, one entry each: what messages call it, its extensions, how its bytes
// begin, its reader and its writer. Picking a format (by content or by name), the lists of names
// and extensions in help texts and messages, and the dialogs' filters all come from this table,
// so that a new format is one more entry.

#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dotforge {

// What a writer is asked for beyond the pixels; each format takes what applies to it.
struct TPictureSaving {
    int quality = 80; // formats that take a quality (takesQuality)
    std::optional<TPhysicalSize> size;
    unsigned threads = 0; // formats that encode on several threads; 0: every core
};

struct TPictureFormatEntry {
    TPictureFormat format;
    std::string_view name;                    // "JPEG", as messages and help texts name it
    std::string_view dialogName;              // "Jpeg", as the save dialog's filter names the files
    std::vector<std::string_view> extensions; // lower case, no dot; the first is the usual one
    bool takesQuality;
    // The longest side a file of this format can hold; a larger picture is refused before it is
    // rendered rather than when it is saved.
    std::int64_t maxSide;
    // True when the first bytes say the data is of this format.
    bool (*hasSignature)(TByteSpan data);
    TBitmap (*read)(TByteSpan data, TDecodeNotes& notes);
    TBytes (*write)(const TBitmap& bitmap, const TPictureSaving& saving);
};

// Every format, in the order lists name them.
std::span<const TPictureFormatEntry> PictureFormats();
const TPictureFormatEntry& PictureFormatEntry(TPictureFormat format);

// The format whose signature the data starts with, if any.
std::optional<TPictureFormat> PictureFormatOfContent(TByteSpan data);

// What keeps a picture of this size out of a file of this format, in words ("a JPEG file holds at
// most 65500 pixels a side"); nothing when it fits.
std::optional<std::string> PictureSizeProblem(TPictureFormat format, std::int64_t width,
                                              std::int64_t height);

// "BMP, JPEG or PNG"; last comes before the last name.
std::string PictureFormatNames(std::string_view last = " or ");
// Every extension with its dot, in the table's order: between separates formats, last comes
// before the last format, and sameFormat separates the extensions of one format. The defaults
// give ".bmp, .jpg, .jpeg or .png"; (", ", " or ", "/") gives ".bmp, .jpg/.jpeg or .png".
std::string PictureExtensions(std::string_view between = ", ", std::string_view last = " or ",
                              std::string_view sameFormat = ", ");

} // namespace dotforge
