// H.264 video in an MP4 file, through the video module (VideoEncoder.h), loaded on the first
// video. The module writes the temporary file by its name; the rename stays ours.

#include "FrameWriterKinds.h"
#include "RgbPixels.h"
#include "VideoEncoder.h"
#include "WriterErrors.h"
#include "base/ModuleEntry.h"
#include "picturefiles/AtomicOutput.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace dotforge::animation {
namespace {

// x264's constant rate factor: 0 is lossless, 51 the worst; quality 100 gives 0.
int CrfOf(int quality) {
    return static_cast<int>(std::lround((100 - quality) * 51 / 100.0));
}

// An error names the module and why.
TNewVideoEncoder VideoModule() {
    return reinterpret_cast<TNewVideoEncoder>(
        ModuleEntry(DOTFORGE_VIDEO_MODULE, "dotforge_new_video_encoder", "video module"));
}

// H.264 in yuv420p needs an even width and height: an odd last column or row is repeated.
std::vector<std::uint8_t> EvenRgb(const TBitmap& picture) {
    std::vector<std::uint8_t> rgb = PackedRgb(picture, false);
    const int width = picture.Width();
    const int height = picture.Height();
    const int evenWidth = width + width % 2;
    const int evenHeight = height + height % 2;
    if (width == evenWidth && height == evenHeight) return rgb;
    const std::size_t row = static_cast<std::size_t>(evenWidth) * 3;
    std::vector<std::uint8_t> even(row * evenHeight);
    for (int y = 0; y < evenHeight; ++y) {
        const std::uint8_t* from =
            rgb.data() + static_cast<std::size_t>(std::min(y, height - 1)) * width * 3;
        std::uint8_t* to = even.data() + y * row;
        std::copy(from, from + width * 3, to);
        if (evenWidth > width) std::copy(to + (width - 1) * 3, to + width * 3, to + width * 3);
    }
    return even;
}

class TMp4Writer : public IFrameWriter {
  public:
    TMp4Writer(const std::filesystem::path& path, const TAnimationSettings& settings)
        : path_(path), output_(path), settings_(settings) {
        Guarded([this] { encoder_.reset(VideoModule()()); });
    }

    void Add(const TBitmap& picture) override {
        Guarded([&] {
            if (!started_) {
                encoder_->Start(output_.TemporaryPath().string(),
                                picture.Width() + picture.Width() % 2,
                                picture.Height() + picture.Height() % 2, settings_.fps,
                                CrfOf(settings_.quality.value_or(kDefaultVideoQuality)));
                started_ = true;
            }
            encoder_->Add(EvenRgb(picture).data());
        });
    }

    void Finish() override {
        if (!started_) CannotWrite(path_, "an animation needs at least one frame");
        Guarded([this] { encoder_->Finish(); });
        NamingTheFile(path_, [this] { output_.Commit(); });
    }

  private:
    template <class TWork>
    void Guarded(const TWork& work) {
        try {
            work();
        } catch (const std::runtime_error& error) {
            CannotWrite(path_, error.what());
        }
    }

    std::filesystem::path path_;
    TAtomicOutput output_;
    TAnimationSettings settings_;
    std::unique_ptr<IVideoEncoder> encoder_;
    bool started_ = false;
};

} // namespace

std::unique_ptr<IFrameWriter> Mp4Writer(const std::filesystem::path& path,
                                        const TAnimationSettings& settings) {
    return std::make_unique<TMp4Writer>(path, settings);
}

} // namespace dotforge::animation
