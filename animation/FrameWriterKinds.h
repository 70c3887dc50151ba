#pragma once

#include "animation/FrameWriters.h"

namespace dotforge::animation {

// Each creates its temporary file at once, so that an output that cannot be written is found
// before any frame is rendered.
std::unique_ptr<IFrameWriter> WebpWriter(const std::filesystem::path& path,
                                         const TAnimationSettings& settings);
std::unique_ptr<IFrameWriter> GifWriter(const std::filesystem::path& path,
                                        const TAnimationSettings& settings);
std::unique_ptr<IFrameWriter> Mp4Writer(const std::filesystem::path& path,
                                        const TAnimationSettings& settings);

} // namespace dotforge::animation
