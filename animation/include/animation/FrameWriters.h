#pragma once

#include "pixelbuffer/Bitmap.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotforge::animation {

// Takes the rendered frames in order. Nothing is left on disk unless Finish returns: an
// abandoned writer removes what it wrote.
class IFrameWriter {
  public:
    virtual ~IFrameWriter() = default;
    virtual void Add(const TBitmap& frame) = 0;
    virtual void Finish() = 0;
    // Puts back what Finish replaced, when a writer finished after this one failed. A writer
    // that cannot (a file renamed over the old one) goes last.
    virtual void Revert() {}
};

enum class TAnimationFormat { Webp, Gif, Mp4 };

// By the name's extension (case does not matter); empty for any other.
std::optional<TAnimationFormat> AnimationFormatOf(const std::filesystem::path& path);

// The extensions the animation files are written with (lower case, no dot), in the order lists
// name them.
std::vector<std::string_view> AnimationExtensions();

inline constexpr double kDefaultFps = 10;

struct TAnimationSettings {
    double fps = kDefaultFps;
    // WebP: empty is lossless, else lossy at this quality 0..100. MP4: 1..100, empty is
    // kDefaultVideoQuality. GIF takes none.
    std::optional<int> quality;
};
inline constexpr int kDefaultVideoQuality = 80;
inline constexpr double kMinFps = 0.01;
inline constexpr double kMaxFps = 100;

// Every writer throws std::runtime_error naming the file when it cannot write.
std::unique_ptr<IFrameWriter> AnimationFile(const std::filesystem::path& path,
                                            TAnimationFormat format,
                                            const TAnimationSettings& settings);

// Each frame also as folder/frame000.png, frame001.png, ..., in place of an earlier run's
// frames; the folder is made if missing. It can revert, and so goes before the animation file.
std::unique_ptr<IFrameWriter> FramesFolder(const std::filesystem::path& folder);

} // namespace dotforge::animation
