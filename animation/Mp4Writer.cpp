// H.264 video in an MP4 file through FFmpeg's libraries: yuv420p, the index at the front
// (faststart), so that browsers play it as it downloads. The muxer writes the temporary file by
// its name, since it goes back to move the index once the frames are in.

#include "FrameWriterKinds.h"
#include "RgbPixels.h"
#include "WriterErrors.h"
#include "picturefiles/AtomicOutput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <string>

namespace dotforge::animation {
namespace {

std::string Reason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// x264's constant rate factor: 0 is lossless, 51 the worst; quality 100 gives 0.
int CrfOf(int quality) {
    return static_cast<int>(std::lround((100 - quality) * 51 / 100.0));
}

class TMp4Writer : public IFrameWriter {
  public:
    TMp4Writer(const std::filesystem::path& path, const TAnimationSettings& settings)
        : path_(path), output_(path), settings_(settings) {
        // x264 and the muxer would otherwise tell the terminal about every setting they chose.
        av_log_set_level(AV_LOG_ERROR);
    }

    ~TMp4Writer() override {
        sws_freeContext(scaler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        if (format_ != nullptr) {
            avio_closep(&format_->pb);
            avformat_free_context(format_);
        }
    }

    void Add(const TBitmap& picture) override {
        if (format_ == nullptr) Start(picture.Width(), picture.Height());
        Check(av_frame_make_writable(frame_));
        const std::vector<std::uint8_t> rgb = EvenRgb(picture);
        const std::uint8_t* source[] = {rgb.data()};
        const int stride[] = {frame_->width * 3};
        sws_scale(scaler_, source, stride, 0, frame_->height, frame_->data, frame_->linesize);
        frame_->pts = frames_++;
        Check(avcodec_send_frame(codec_, frame_));
        WritePackets();
    }

    void Finish() override {
        if (format_ == nullptr) CannotWrite(path_, "an animation needs at least one frame");
        Check(avcodec_send_frame(codec_, nullptr));
        WritePackets();
        Check(av_write_trailer(format_));
        Check(avio_closep(&format_->pb));
        output_.Commit();
    }

  private:
    void Start(int width, int height);
    void WritePackets();
    // H.264 in yuv420p needs an even width and height: an odd last column or row is repeated.
    std::vector<std::uint8_t> EvenRgb(const TBitmap& picture) const;

    void Check(int status) const {
        if (status < 0) CannotWrite(path_, Reason(status));
    }

    std::filesystem::path path_;
    TAtomicOutput output_;
    TAnimationSettings settings_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    std::int64_t frames_ = 0;
};

void TMp4Writer::Start(int width, int height) {
    const std::string temporary = output_.TemporaryPath().string();
    Check(avformat_alloc_output_context2(&format_, nullptr, "mp4", temporary.c_str()));
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (encoder == nullptr) CannotWrite(path_, "FFmpeg has no H.264 encoder");
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(encoder);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (stream_ == nullptr || codec_ == nullptr || frame_ == nullptr || packet_ == nullptr)
        throw std::bad_alloc();
    const AVRational rate = av_d2q(settings_.fps, 100000);
    codec_->width = width + width % 2;
    codec_->height = height + height % 2;
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->time_base = av_inv_q(rate);
    codec_->framerate = rate;
    codec_->colorspace = AVCOL_SPC_SMPTE170M;
    codec_->color_range = AVCOL_RANGE_MPEG;
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int crf = CrfOf(settings_.quality.value_or(kDefaultVideoQuality));
    av_opt_set_int(codec_->priv_data, "crf", crf, 0);
    Check(avcodec_open2(codec_, encoder, nullptr));
    Check(avcodec_parameters_from_context(stream_->codecpar, codec_));
    stream_->time_base = codec_->time_base;
    frame_->format = codec_->pix_fmt;
    frame_->width = codec_->width;
    frame_->height = codec_->height;
    Check(av_frame_get_buffer(frame_, 0));
    scaler_ =
        sws_getContext(codec_->width, codec_->height, AV_PIX_FMT_RGB24, codec_->width,
                       codec_->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) throw std::bad_alloc();
    Check(avio_open(&format_->pb, temporary.c_str(), AVIO_FLAG_WRITE));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int status = avformat_write_header(format_, &options);
    av_dict_free(&options);
    Check(status);
}

void TMp4Writer::WritePackets() {
    while (true) {
        const int status = avcodec_receive_packet(codec_, packet_);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
        Check(status);
        // Every frame shows for one tick of the frame rate; without it the muxer ends the video
        // where the last frame starts.
        packet_->duration = 1;
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        Check(av_interleaved_write_frame(format_, packet_));
    }
}

std::vector<std::uint8_t> TMp4Writer::EvenRgb(const TBitmap& picture) const {
    const std::vector<std::uint8_t> rgb = PackedRgb(picture, false);
    const int width = picture.Width();
    const int height = picture.Height();
    if (width == codec_->width && height == codec_->height) return rgb;
    const std::size_t row = static_cast<std::size_t>(codec_->width) * 3;
    std::vector<std::uint8_t> even(row * codec_->height);
    for (int y = 0; y < codec_->height; ++y) {
        const std::uint8_t* from =
            rgb.data() + static_cast<std::size_t>(std::min(y, height - 1)) * width * 3;
        std::uint8_t* to = even.data() + y * row;
        std::copy(from, from + width * 3, to);
        if (codec_->width > width) std::copy(to + (width - 1) * 3, to + width * 3, to + width * 3);
    }
    return even;
}

} // namespace

std::unique_ptr<IFrameWriter> Mp4Writer(const std::filesystem::path& path,
                                        const TAnimationSettings& settings) {
    return std::make_unique<TMp4Writer>(path, settings);
}

} // namespace dotforge::animation
