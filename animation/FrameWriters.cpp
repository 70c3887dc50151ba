/*
 * Chooses the writer for an animation file. One table ties extensions to formats, and both the
 * lookup by path and the list of extensions read it, so they cannot disagree. AnimationFile then
 * passes path and settings to the format's own writer and turns a picture file error into the
 * common write error.
 */
#include "FrameWriterKinds.h"
#include "WriterErrors.h"
#include "picturefiles/PictureFiles.h"

#include <algorithm>
#include <cctype>

namespace dotforge::animation {
namespace {

namespace fs = std::filesystem;

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct TAnimationExtension {
    std::string_view extension;
    TAnimationFormat format;
};

// The views point to string literals, so those returned by AnimationExtensions stay valid.
constexpr TAnimationExtension kAnimationExtensions[] = {
    {"webp", TAnimationFormat::Webp},
    {"gif", TAnimationFormat::Gif},
    {"mp4", TAnimationFormat::Mp4},
};

} // namespace

std::optional<TAnimationFormat> AnimationFormatOf(const fs::path& path) {
    const std::string extension = Lowercase(path.extension().string());
    // The extension still has its dot: ".webp" has 5 characters against 4 in the table. Without an
    // extension the size test fails before extension[0] is read.
    for (const auto& [name, format] : kAnimationExtensions)
        if (extension.size() == name.size() + 1 && extension[0] == '.' &&
            std::string_view(extension).substr(1) == name)
            return format;
    return std::nullopt;
}

std::vector<std::string_view> AnimationExtensions() {
    std::vector<std::string_view> extensions;
    for (const TAnimationExtension& entry : kAnimationExtensions)
        extensions.push_back(entry.extension);
    return extensions;
}

std::unique_ptr<IFrameWriter> AnimationFile(const fs::path& path, TAnimationFormat format,
                                            const TAnimationSettings& settings) {
    try {
        switch (format) {
        case TAnimationFormat::Webp:
            return WebpWriter(path, settings);
        case TAnimationFormat::Gif:
            return GifWriter(path, settings);
        case TAnimationFormat::Mp4:
            return Mp4Writer(path, settings);
        }
    } catch (const EPictureFileError& error) {
        // Some errors carry no separate reason; their whole message is used then.
        CannotWrite(path, error.Reason().empty() ? error.what() : error.Reason());
    }
    // Reached if format holds a value outside the enumerators.
    throw std::invalid_argument("unknown animation format");
}

} // namespace dotforge::animation
