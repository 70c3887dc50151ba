#pragma once

#include "pixelbuffer/Bitmap.h"

#include <filesystem>
#include <set>
#include <vector>

namespace dotforge::testing {

// Every frame of an animated WebP as libwebp's own decoder composes it, pf24bit; empty when the
// file cannot be read.
std::vector<TBitmap> DecodedWebpFrames(const std::filesystem::path& file);

// The number of frames giflib finds in a GIF, -1 when it cannot read it.
int GifFrameCount(const std::filesystem::path& file);

// The names in a folder, to show what a run left behind.
std::set<std::filesystem::path> Listing(const std::filesystem::path& folder);

} // namespace dotforge::testing
