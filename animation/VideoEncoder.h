#pragma once

// The H.264 encoder is a module of its own, loaded only when a video is written: FFmpeg brings
// about a hundred shared libraries, and loading them took a tenth of a second from every start of
// the programs, most of which never write a video. The module speaks only this interface and the
// C++ runtime, so that no copy of our own libraries (and their state) lives in it.

#include <cstdint>
#include <string>

namespace dotforge::animation {

class IVideoEncoder {
  public:
    virtual ~IVideoEncoder() = default;
    // Opens `path` for an MP4 of frames this size (both even) at `fps`, with x264's constant
    // rate factor `crf`. Each call throws std::runtime_error with FFmpeg's reason.
    virtual void Start(const std::string& path, int width, int height, double fps, int crf) = 0;
    // Packed RGB, width x height x 3 bytes.
    virtual void Add(const std::uint8_t* rgb) = 0;
    // Writes what the encoder holds back, the index, and closes the file.
    virtual void Finish() = 0;
};

} // namespace dotforge::animation

extern "C" {
// The module's one entry point; the caller owns the result.
dotforge::animation::IVideoEncoder* dotforge_new_video_encoder();
using TNewVideoEncoder = dotforge::animation::IVideoEncoder* (*)();
}
