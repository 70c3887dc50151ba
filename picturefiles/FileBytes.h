#pragma once

#include "picturefiles/PictureCodecs.h"

#include <filesystem>

namespace dotforge {

// The largest picture file we read: a 32-bit BMP at the pixel limit, with room for its headers.
inline constexpr std::int64_t kMaxPictureFileBytes = (std::int64_t{1} << 30) + (1 << 20);

// The whole file in memory. Throws EPictureFileError: "Cannot open file <name>" when it cannot
// be opened or is not a regular file, "Stream read error" when reading fails, and a message
// naming the file when it is larger than kMaxPictureFileBytes.
TBytes ReadFileBytes(const std::filesystem::path& path);

} // namespace dotforge
