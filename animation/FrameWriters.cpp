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

} // namespace

std::optional<TAnimationFormat> AnimationFormatOf(const fs::path& path) {
    const std::string extension = Lowercase(path.extension().string());
    if (extension == ".webp") return TAnimationFormat::Webp;
    if (extension == ".gif") return TAnimationFormat::Gif;
    if (extension == ".mp4") return TAnimationFormat::Mp4;
    return std::nullopt;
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
        CannotWrite(path, error.Reason().empty() ? error.what() : error.Reason());
    }
    throw std::invalid_argument("unknown animation format");
}

} // namespace dotforge::animation
