// Animated GIF through giflib, written frame by frame as they come. A frame of at most 256
// colours (black-and-white or coloured dots) keeps them exactly; others are reduced to 256 by
// libimagequant.

#include "FrameWriterKinds.h"
#include "GifPalette.h"
#include "WriterErrors.h"
#include "picturefiles/AtomicOutput.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>

namespace dotforge::animation {
namespace {

// giflib reports a short write only as "Failed to write to given file"; the cause is kept here.
struct TGifOutput {
    TAtomicOutput file;
    std::string failure;
};

// giflib calls this with each piece of output; UserData is the TGifOutput passed to EGifOpen. No
// exception may unwind through giflib's C code, so each ends here as a kept reason and a count of
// 0, which giflib takes for a failed write.
int WriteToOutput(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* output = static_cast<TGifOutput*>(gif->UserData);
    try {
        output->file.Write({bytes, static_cast<std::size_t>(length)});
        return length;
    } catch (const EPictureFileError& error) {
        output->failure = error.Reason().empty() ? error.what() : error.Reason();
    } catch (...) {
        output->failure = "cannot write to it";
    }
    return 0;
}

// GIF counts delays in hundredths of a second.
int DelayOf(double fps) {
    // Rounded to the nearest whole delay: 30 fps gives 3, which plays at about 33 fps. The lower
    // bound turns the 0 that 250 fps would give into 1; the upper one is the most the 16-bit field
    // holds.
    return static_cast<int>(std::clamp(std::lround(100 / fps), 1L, 65535L));
}

class TGifWriter : public IFrameWriter {
  public:
    TGifWriter(const std::filesystem::path& path, const TAnimationSettings& settings)
        : path_(path), output_{TAtomicOutput(path), {}}, delay_(DelayOf(settings.fps)) {
        int error = 0;
        // giflib keeps the address of output_, so output_ has to be built first and must stay
        // where it is until the handle is closed.
        gif_ = EGifOpen(&output_, WriteToOutput, &error);
        if (gif_ == nullptr) CannotWrite(path_, Reason(error));
        // Must come before Start writes the header, since the delay and loop extensions belong to
        // GIF89a.
        EGifSetGifVersion(gif_, true);
    }

    ~TGifWriter() override {
        // The handle is still open here when Finish did not get to close it. Closing may write
        // through output_, which outlives this body, but nothing is committed.
        if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
    }

    void Add(const TBitmap& frame) override {
        if (!started_) Start(frame.Width(), frame.Height());
        const TIndexedFrame indexed = IndexedFrame(frame);
        // giflib returns null for a size that is not a power of two, as it does for lack of
        // memory. EGifPutImageDesc takes its own copy, so the map can go when Add returns.
        std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
            GifMakeMapObject(static_cast<int>(indexed.palette.size()),
                             reinterpret_cast<const GifColorType*>(indexed.palette.data())),
            GifFreeMapObject);
        if (!map) throw std::bad_alloc();
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = delay_;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The control block applies to the image that follows it, so it goes out before the
        // descriptor.
        Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension));
        Check(EGifPutImageDesc(gif_, 0, 0, frame.Width(), frame.Height(), false, map.get()));
        for (int y = 0; y < frame.Height(); ++y)
            Check(EGifPutLine(gif_,
                              const_cast<GifPixelType*>(indexed.pixels.data()) +
                                  static_cast<std::size_t>(y) * frame.Width(),
                              frame.Width()));
    }

    void Finish() override {
        if (!started_) CannotWrite(path_, "an animation needs at least one frame");
        int error = 0;
        GifFileType* gif = gif_;
        // Cleared first because EGifCloseFile frees the handle even when it fails; the destructor
        // would otherwise close it again.
        gif_ = nullptr;
        if (EGifCloseFile(gif, &error) != GIF_OK) CannotWrite(path_, Reason(error));
        NamingTheFile(path_, [this] { output_.file.Commit(); });
    }

  private:
    void Start(int width, int height) {
        if (width > 65535 || height > 65535)
            CannotWrite(path_, "GIF pictures are at most 65535 pixels wide and high");
        Check(EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr));
        // The application extension browsers read as "loop for ever".
        static const GifByteType kLoop[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0"));
        Check(EGifPutExtensionBlock(gif_, 3, kLoop));
        Check(EGifPutExtensionTrailer(gif_));
        started_ = true;
    }

    void Check(int status) {
        if (status != GIF_OK) CannotWrite(path_, Reason(gif_->Error));
    }

    std::string Reason(int code) const {
        if (!output_.failure.empty()) return output_.failure;
        // giflib returns null for codes it has no text for, and a std::string must not be built
        // from null.
        const char* text = GifErrorString(code);
        return text != nullptr ? text : "giflib failed";
    }

    std::filesystem::path path_;
    TGifOutput output_;
    int delay_;
    GifFileType* gif_ = nullptr;
    bool started_ = false;
};

} // namespace

std::unique_ptr<IFrameWriter> GifWriter(const std::filesystem::path& path,
                                        const TAnimationSettings& settings) {
    return std::make_unique<TGifWriter>(path, settings);
}

} // namespace dotforge::animation
