#include "FrameWriterKinds.h"
#include "WriterErrors.h"
#include "picturefiles/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

namespace dotforge::animation {
namespace {

namespace fs = std::filesystem;

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string FrameName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%03d.png", index);
    return name;
}

// The frames go to a hidden folder beside them and move into place only when the whole
// animation is done, so that a failed run leaves the folder as it was.
class TFramesFolder : public IFrameWriter {
  public:
    explicit TFramesFolder(const fs::path& folder) : folder_(folder) {
        std::error_code error;
        fs::create_directories(folder_, error);
        if (error) CannotWrite(folder_, error.message());
        std::random_device entropy;
        staging_ = folder_ / (".dotforge-frames-" + std::to_string(entropy()));
        if (!fs::create_directory(staging_, error) || error)
            CannotWrite(folder_, error ? error.message() : "cannot make a folder in it");
    }

    ~TFramesFolder() override {
        std::error_code ignored;
        fs::remove_all(staging_, ignored);
    }

    void Add(const TBitmap& frame) override {
        const fs::path path = staging_ / FrameName(frames_);
        try {
            SavePngFile(frame, path);
        } catch (const EPictureFileError& error) {
            CannotWrite(folder_ / FrameName(frames_),
                        error.Reason().empty() ? error.what() : error.Reason());
        }
        ++frames_;
    }

    void Finish() override {
        for (int index = 0; index < frames_; ++index) {
            std::error_code error;
            fs::rename(staging_ / FrameName(index), folder_ / FrameName(index), error);
            if (error) CannotWrite(folder_ / FrameName(index), error.message());
        }
    }

  private:
    fs::path folder_;
    fs::path staging_;
    int frames_ = 0;
};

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

std::unique_ptr<IFrameWriter> FramesFolder(const fs::path& folder) {
    return std::make_unique<TFramesFolder>(folder);
}

} // namespace dotforge::animation
