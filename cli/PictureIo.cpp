/*
 * Moves pictures between files and the engine and turns picture-file errors into messages for the
 * user. LoadPictures reads through LoadPictureAs; SavePicture writes in the format that
 * OutputFormatOf picked from the name beforehand. Picture-file failures become std::runtime_error
 * worded by Describe, while a wrong name or option is an EUsageError.
 */
#include "PictureIo.h"

#include "CliErrors.h"
#include "picturefiles/PictureFormats.h"

#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace dotforge::cli {
namespace {

// The picture-file messages sometimes name the file and sometimes are fixed texts ("Stream read
// error"); the user always learns which file it was and why.
std::string Describe(const EPictureFileError& error, const std::string& role,
                     const std::string& path) {
    const std::string message = error.what();
    // The path and the reason are added only where the message lacks them: "Stream read error" for
    // a.png becomes "cannot read texture a.png: Stream read error", followed by the reason in
    // brackets.
    std::string text =
        role + (message.find(path) == std::string::npos ? " " + path : "") + ": " + message;
    if (message.find(error.Reason()) == std::string::npos) text += " (" + error.Reason() + ")";
    return text;
}

// ".jpg and .jpeg": the names of the formats that take a quality.
std::string QualityExtensions() {
    std::vector<std::string> names;
    for (const TPictureFormatEntry& entry : PictureFormats())
        if (entry.takesQuality)
            for (std::string_view extension : entry.extensions)
                names.push_back("." + std::string(extension));
    std::string text;
    // No separator before the first name, " and " before the last, commas between: three names
    // read ".a, .b and .c".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

} // namespace

TPicture LoadPictureAs(const std::string& path, const std::string& role, std::ostream& notes) {
    try {
        bool endsEarly = false;
        TPicture picture = LoadPictureFile(path, &endsEarly);
        if (endsEarly)
            notes << "dotforge-cli: warning: " << path
                  << " ends early; the missing rows are grey\n";
        return picture;
    } catch (const EPictureFileError& error) {
        throw std::runtime_error(Describe(error, "cannot read " + role, path));
    }
}

void LoadPictures(TStereogram& engine, const TPictureOptions& pictures, std::ostream& notes) {
    // Both files are read before the engine is touched, so an unreadable texture does not leave it
    // with only a new depth map. The empty pictures are placeholders and are not handed over.
    const TPicture depth =
        pictures.depth.empty() ? TPicture() : LoadPictureAs(pictures.depth, "depth map", notes);
    const TPicture texture =
        pictures.texture.empty() ? TPicture() : LoadPictureAs(pictures.texture, "texture", notes);
    if (!pictures.depth.empty()) engine.SetDepthMap(depth);
    if (!pictures.texture.empty()) engine.SetMaskMap(texture);
}

TPictureFormat OutputFormatOf(const std::string& output, const std::optional<int>& quality) {
    const std::optional<TPictureFormat> format = PictureFormatOf(output);
    if (!format)
        throw EUsageError("'" + output + "': the output name must end in " + PictureExtensions());
    // Only a quality the user gave counts, so callers must pass the optional itself, not one with
    // the default filled in.
    if (quality && !PictureFormatEntry(*format).takesQuality)
        throw EUsageError("--quality applies to " + QualityExtensions() + " output only");
    return *format;
}

void SavePicture(const TBitmap& bitmap, const std::string& path, TPictureFormat format, int quality,
                 std::optional<TPhysicalSize> size, int threads) {
    try {
        // threads must not be negative, as the cast would make a huge count of it.
        SavePictureFile(bitmap, path, format, quality, size, static_cast<unsigned>(threads));
    } catch (const EPictureFileError& error) {
        throw std::runtime_error(Describe(error, "cannot write output", path));
    }
}

} // namespace dotforge::cli
