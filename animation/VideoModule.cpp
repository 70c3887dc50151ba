// The H.264 encoder, built as a module that the animation layer loads when a video is written:
// yuv420p, the index at the front (faststart), so that browsers play it as it downloads. The muxer
// writes the file by its name, since it goes back to move the index once the frames are in.

#include "VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <new>
#include <stdexcept>
#include <string>

namespace dotforge::animation {
namespace {

std::string Reason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void Check(int status) {
    if (status < 0) throw std::runtime_error(Reason(status));
}

class TVideoEncoder : public IVideoEncoder {
  public:
    TVideoEncoder() {
        // x264 and the muxer would otherwise tell the terminal about every setting they chose.
        av_log_set_level(AV_LOG_ERROR);
    }

    ~TVideoEncoder() override {
        sws_freeContext(scaler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        if (format_ != nullptr) {
            avio_closep(&format_->pb);
            avformat_free_context(format_);
        }
    }

    void Start(const std::string& path, int width, int height, double fps, int crf) override;

    void Add(const std::uint8_t* rgb) override {
        Check(av_frame_make_writable(frame_));
        const std::uint8_t* source[] = {rgb};
        const int stride[] = {frame_->width * 3};
        sws_scale(scaler_, source, stride, 0, frame_->height, frame_->data, frame_->linesize);
        frame_->pts = frames_++;
        Check(avcodec_send_frame(codec_, frame_));
        WritePackets();
    }

    void Finish() override {
        Check(avcodec_send_frame(codec_, nullptr));
        WritePackets();
        Check(av_write_trailer(format_));
        Check(avio_closep(&format_->pb));
    }

  private:
    void WritePackets();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    std::int64_t frames_ = 0;
};

void TVideoEncoder::Start(const std::string& path, int width, int height, double fps, int crf) {
    Check(avformat_alloc_output_context2(&format_, nullptr, "mp4", path.c_str()));
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (encoder == nullptr) throw std::runtime_error("FFmpeg has no H.264 encoder");
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(encoder);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (stream_ == nullptr || codec_ == nullptr || frame_ == nullptr || packet_ == nullptr)
        throw std::bad_alloc();
    const AVRational rate = av_d2q(fps, 100000);
    codec_->width = width;
    codec_->height = height;
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->time_base = av_inv_q(rate);
    codec_->framerate = rate;
    codec_->colorspace = AVCOL_SPC_SMPTE170M;
    codec_->color_range = AVCOL_RANGE_MPEG;
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set_int(codec_->priv_data, "crf", crf, 0);
    Check(avcodec_open2(codec_, encoder, nullptr));
    Check(avcodec_parameters_from_context(stream_->codecpar, codec_));
    stream_->time_base = codec_->time_base;
    frame_->format = codec_->pix_fmt;
    frame_->width = codec_->width;
    frame_->height = codec_->height;
    Check(av_frame_get_buffer(frame_, 0));
    scaler_ = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                             SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) throw std::bad_alloc();
    Check(avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int status = avformat_write_header(format_, &options);
    av_dict_free(&options);
    Check(status);
}

void TVideoEncoder::WritePackets() {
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

} // namespace
} // namespace dotforge::animation

extern "C" dotforge::animation::IVideoEncoder* dotforge_new_video_encoder() {
    return new dotforge::animation::TVideoEncoder();
}
