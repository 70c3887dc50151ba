#include "FrameWriterKinds.h"
#include "WriterErrors.h"
#include "picturefiles/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <vector>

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

// The folders of path that do not exist yet, the deepest first.
std::vector<fs::path> MissingFolders(const fs::path& path) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = fs::absolute(path, error); !at.empty() && !fs::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    return missing;
}

// Folders made for a run that failed go again, unless something else was put in them since.
void RemoveIfEmpty(const std::vector<fs::path>& folders) {
    std::error_code ignored;
    for (const fs::path& folder : folders)
        fs::remove(folder, ignored);
}

// The frames go to a hidden folder beside them and move into place only when the whole
// animation is done, so that a failed run leaves the disk as it was.
class TFramesFolder : public IFrameWriter {
  public:
    explicit TFramesFolder(const fs::path& folder)
        : folder_(folder), created_(MissingFolders(folder)) {
        std::error_code error;
        fs::create_directories(folder_, error);
        if (error) Refuse(folder_, error.message());
        std::random_device entropy;
        staging_ = folder_ / (".dotforge-frames-" + std::to_string(entropy()));
        if (!fs::create_directory(staging_, error) || error)
            Refuse(folder_, error ? error.message() : "cannot make a folder in it");
    }

    ~TFramesFolder() override {
        std::error_code ignored;
        fs::remove_all(staging_, ignored);
        if (!finished_) RemoveIfEmpty(created_);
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
        finished_ = true;
    }

  private:
    [[noreturn]] void Refuse(const fs::path& path, const std::string& reason) {
        RemoveIfEmpty(created_);
        CannotWrite(path, reason);
    }

    fs::path folder_;
    std::vector<fs::path> created_;
    fs::path staging_;
    int frames_ = 0;
    bool finished_ = false;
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
