#pragma once

#include "picturefiles/PictureCodecs.h"

#include <filesystem>

namespace dotforge {

// Writes bytes to a temporary file in the target's folder and renames it over the target only
// once it is complete and flushed to disk, so a failed save leaves no partial file and an
// existing target untouched. A replaced file keeps its permissions; a symbolic link is followed.
// Throws EPictureFileError: "Cannot create file <name>" when the file cannot be created or
// replaced, "Stream write error" when writing fails.
void WriteFileAtomically(const std::filesystem::path& target, TByteSpan bytes);

} // namespace dotforge
