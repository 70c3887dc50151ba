// Animated GIF and WebP files as depth frames, each frame as a viewer shows it.

#include "GifReadErrors.h"
#include "RgbPixels.h"
#include "animation/DepthFrames.h"
#include "picturefiles/PictureCodecs.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace dotforge::animation {
namespace {

namespace fs = std::filesystem;

// Marked as not returning, so the code after a failed check may rely on the check having passed.
[[noreturn]] void CannotRead(const fs::path& file, const std::string& why) {
    throw std::runtime_error("cannot read depth map " + file.string() + ": " + why);
}

std::string LowercaseExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    // tolower is undefined for negative values, so the characters pass through unsigned char.
    // "Frame.GIF" gives ".gif", and a name without an extension gives an empty string.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// As a still picture is held to them: a few bytes can declare a canvas of gigabytes.
void CheckCanvasSize(const fs::path& file, std::int64_t width, std::int64_t height) {
    try {
        // The error is caught and thrown again with the file's name in front, so that the user
        // learns which depth map is too large.
        CheckPictureSize(width, height, TPictureLimits{});
    } catch (const EDecodeError& error) {
        CannotRead(file, error.what());
    }
}

void CheckFrameCount(const fs::path& file, int count) {
    if (count < 1) CannotRead(file, "it has no frames");
    // Exactly kMaxFrames frames still pass.
    if (count > kMaxFrames)
        CannotRead(file, "it has more than " + std::to_string(kMaxFrames) + " frames");
}

struct TWebpDemuxFree {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
struct TWebpDecoderFree {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};
struct TGifClose {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

constexpr const char* kNotWebp = "it is not a WebP picture libwebp can read";

// The decoder takes two canvases at once; the headers alone say how large they are.
void CheckWebpCanvas(const fs::path& file, const WebPData& data) {
    // Parses the file for its canvas size alone and is freed on return, before the decoder is
    // made.
    const std::unique_ptr<WebPDemuxer, TWebpDemuxFree> demuxer(WebPDemux(&data));
    if (!demuxer) CannotRead(file, kNotWebp);
    CheckCanvasSize(file, WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH),
                    WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT));
}

// The constructor makes the checks and leaves the decoder before the first frame; Next() then
// decodes one frame a call. libwebp builds a frame on those before it, so calls must come one at a
// time and in order.
class TWebpFrames : public IDepthFrames {
  public:
    explicit TWebpFrames(const fs::path& file) : file_(file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) CannotRead(file, "cannot open it");
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        WebPAnimDecoderOptions options;
        WebPAnimDecoderOptionsInit(&options);
        options.color_mode = MODE_RGBA;
        const WebPData data{reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
        // Must come before WebPAnimDecoderNew, which allocates the canvases.
        CheckWebpCanvas(file, data);
        decoder_.reset(WebPAnimDecoderNew(&data, &options));
        if (!decoder_) CannotRead(file, kNotWebp);
        WebPAnimDecoderGetInfo(decoder_.get(), &info_);
        CheckFrameCount(file, static_cast<int>(info_.frame_count));
    }

    int Count() const override { return static_cast<int>(info_.frame_count); }
    std::string Describe(int index) const override {
        return "frame " + std::to_string(index) + " of " + file_.string();
    }

    std::function<TPicture()> Next() override {
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        // The canvas belongs to the decoder and is overwritten by the next call. The depth picture
        // is therefore made here and not in the returned function, which may run on another thread
        // while a later frame is being decoded.
        if (!WebPAnimDecoderGetNext(decoder_.get(), &canvas, &timestamp))
            CannotRead(file_, "a frame is damaged");
        TPicture depth(DepthFromRgba(canvas, static_cast<int>(info_.canvas_width),
                                     static_cast<int>(info_.canvas_height)));
        return [depth] { return depth; };
    }

  private:
    fs::path file_;
    std::string bytes_; // the decoder reads from them until it is deleted
    // Declared after bytes_ and so destroyed before it.
    std::unique_ptr<WebPAnimDecoder, TWebpDecoderFree> decoder_;
    WebPAnimInfo info_{};
};

// giflib reads the whole file at once; the frames are then drawn one over the other as asked.
class TGifFrames : public IDepthFrames {
  public:
    // Opening reads only the screen's size, which is checked before the frames are read.
    explicit TGifFrames(const fs::path& file) : file_(file) {
        int error = 0;
        gif_.reset(DGifOpenFileName(file.c_str(), &error));
        if (!gif_) CannotRead(file, GifReadReason(error));
        CheckCanvasSize(file, gif_->SWidth, gif_->SHeight);
        // DGifSlurp also puts interlaced rows in order, so Draw can take the raster from top to
        // bottom.
        if (DGifSlurp(gif_.get()) != GIF_OK) CannotRead(file, GifReadReason(gif_->Error));
        CheckFrameCount(file, gif_->ImageCount);
        // Zero bytes make the canvas start transparent. The product is formed in std::size_t
        // because four bytes a pixel could pass the range of int.
        canvas_.assign(static_cast<std::size_t>(gif_->SWidth) * gif_->SHeight * 4, 0);
    }

    int Count() const override { return gif_->ImageCount; }
    std::string Describe(int index) const override {
        return "frame " + std::to_string(index) + " of " + file_.string();
    }

    std::function<TPicture()> Next() override {
        const int index = next_++;
        GraphicsControlBlock control{};
        // A frame need not have a graphics control block, so the result of the call below is not
        // checked. Without a block there is no transparent colour and the disposal is 0, which
        // leaves the frame on the canvas.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif_.get(), index, &control);
        // Copied before Draw, since Dispose has to bring back the canvas without this frame.
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved_ = canvas_;
        Draw(gif_->SavedImages[index], control.TransparentColor);
        // A viewer shows the canvas after drawing and before disposal, so the depth is taken
        // between the two. Disposal then prepares the canvas for the next frame.
        TPicture depth(DepthFromRgba(canvas_.data(), gif_->SWidth, gif_->SHeight));
        Dispose(gif_->SavedImages[index].ImageDesc, control.DisposalMode);
        return [depth] { return depth; };
    }

  private:
    void Draw(const SavedImage& image, int transparent) {
        const GifImageDesc& at = image.ImageDesc;
        // A frame's own colour table takes the place of the screen's.
        const ColorMapObject* map = at.ColorMap != nullptr ? at.ColorMap : gif_->SColorMap;
        if (map == nullptr) CannotRead(file_, "a frame has no colour table");
        // A frame may reach past the screen, so its rectangle is clipped: on a screen 100 wide,
        // Left 90 and Width 20 let x run from 90 to 99.
        for (int y = std::max(0, at.Top); y < std::min(gif_->SHeight, at.Top + at.Height); ++y)
            for (int x = std::max(0, at.Left); x < std::min(gif_->SWidth, at.Left + at.Width);
                 ++x) {
                // Raster rows are as wide as the frame, not as its clipped part. With Left 5, Top
                // 2 and Width 10, the pixel at x 7, y 3 is at 1 * 10 + 7 - 5 = 12.
                const int index =
                    image.RasterBits[static_cast<std::size_t>(y - at.Top) * at.Width + x - at.Left];
                // Skipped pixels keep what earlier frames left there. An index past the table
                // would read outside Colors, so it is treated as transparent.
                if (index == transparent || index >= map->ColorCount) continue;
                std::uint8_t* pixel =
                    &canvas_[(static_cast<std::size_t>(y) * gif_->SWidth + x) * 4];
                pixel[0] = map->Colors[index].Red;
                pixel[1] = map->Colors[index].Green;
                pixel[2] = map->Colors[index].Blue;
                pixel[3] = 255;
            }
    }

    // Other disposal modes change nothing here: the next frame is drawn over this one.
    void Dispose(const GifImageDesc& at, int disposal) {
        if (disposal == DISPOSE_PREVIOUS) {
            canvas_ = saved_;
        } else if (disposal == DISPOSE_BACKGROUND) {
            // Browsers clear to transparent, which a depth picture reads as the far plane.
            for (int y = std::max(0, at.Top); y < std::min(gif_->SHeight, at.Top + at.Height); ++y)
                for (int x = std::max(0, at.Left); x < std::min(gif_->SWidth, at.Left + at.Width);
                     ++x)
                    std::fill_n(&canvas_[(static_cast<std::size_t>(y) * gif_->SWidth + x) * 4], 4,
                                0);
        }
    }

    fs::path file_;
    std::unique_ptr<GifFileType, TGifClose> gif_;
    std::vector<std::uint8_t> canvas_; // r, g, b, a
    // The canvas as it was before the latest frame that asked for DISPOSE_PREVIOUS.
    std::vector<std::uint8_t> saved_;
    int next_ = 0;
};

} // namespace

// Goes by the name alone; the file is not opened.
bool IsAnimatedPictureName(const fs::path& file) {
    const std::string extension = LowercaseExtension(file);
    return extension == ".gif" || extension == ".webp";
}

std::unique_ptr<IDepthFrames> AnimatedPictureFrames(const fs::path& file) {
    // A name with another extension goes to the WebP reader, which refuses contents that are not
    // WebP.
    if (LowercaseExtension(file) == ".gif") return std::make_unique<TGifFrames>(file);
    return std::make_unique<TWebpFrames>(file);
}

} // namespace dotforge::animation
