// Animated WebP through libwebp's animation encoder, which keeps the encoded frames until the
// file is assembled at the end; only that is written. The encoder stores a frame that repeats
// the one before as a longer showing of that one, so a still stretch has fewer frames in the file
// than were rendered; what plays is the same.

#include "FrameWriterKinds.h"
#include "RgbPixels.h"
#include "WriterErrors.h"
#include "picturefiles/AtomicOutput.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <memory>

namespace dotforge::animation {
namespace {

struct TEncoderFree {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

class TWebpWriter : public IFrameWriter {
  public:
    TWebpWriter(const std::filesystem::path& path, const TAnimationSettings& settings)
        : path_(path), output_(path), fps_(settings.fps) {
        if (!WebPConfigInit(&config_)) CannotWrite(path_, "libwebp does not match its headers");
        if (settings.quality) {
            config_.quality = static_cast<float>(*settings.quality);
        } else {
            // Lossless keeps every pixel; exact keeps them under full transparency too.
            config_.lossless = 1;
            config_.exact = 1;
        }
    }

    void Add(const TBitmap& frame) override {
        if (!encoder_) Start(frame.Width(), frame.Height());
        const std::vector<std::uint8_t> rgb = PackedRgb(frame, false);
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) CannotWrite(path_, "libwebp does not match its headers");
        picture.use_argb = 1;
        picture.width = frame.Width();
        picture.height = frame.Height();
        const bool imported = WebPPictureImportRGB(&picture, rgb.data(), frame.Width() * 3);
        const bool added =
            imported && WebPAnimEncoderAdd(encoder_.get(), &picture, Timestamp(frames_), &config_);
        WebPPictureFree(&picture);
        if (!imported) throw std::bad_alloc();
        if (!added) CannotWrite(path_, WebPAnimEncoderGetError(encoder_.get()));
        ++frames_;
    }

    void Finish() override {
        if (!encoder_) CannotWrite(path_, "an animation needs at least one frame");
        WebPData data;
        WebPDataInit(&data);
        if (!WebPAnimEncoderAdd(encoder_.get(), nullptr, Timestamp(frames_), nullptr) ||
            !WebPAnimEncoderAssemble(encoder_.get(), &data))
            CannotWrite(path_, WebPAnimEncoderGetError(encoder_.get()));
        const std::unique_ptr<WebPData, void (*)(WebPData*)> owned(&data, WebPDataClear);
        NamingTheFile(path_, [&] {
            output_.Write({data.bytes, data.size});
            output_.Commit();
        });
    }

  private:
    void Start(int width, int height) {
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options))
            CannotWrite(path_, "libwebp does not match its headers");
        options.anim_params.loop_count = 0; // for ever
        encoder_.reset(WebPAnimEncoderNew(width, height, &options));
        if (!encoder_) throw std::bad_alloc();
    }

    int Timestamp(int frame) const { return static_cast<int>(std::lround(frame * 1000 / fps_)); }

    std::filesystem::path path_;
    TAtomicOutput output_;
    double fps_;
    WebPConfig config_;
    std::unique_ptr<WebPAnimEncoder, TEncoderFree> encoder_;
    int frames_ = 0;
};

} // namespace

std::unique_ptr<IFrameWriter> WebpWriter(const std::filesystem::path& path,
                                         const TAnimationSettings& settings) {
    return std::make_unique<TWebpWriter>(path, settings);
}

} // namespace dotforge::animation
