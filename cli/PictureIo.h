#pragma once

#include "Options.h"
#include "engine/Stereogram.h"
#include "picturefiles/PictureFiles.h"

#include <optional>
#include <ostream>
#include <string>

namespace dotforge::cli {

// Reads the depth picture, then the texture, and hands them to the engine in that order. A file
// that cannot be read throws std::runtime_error naming the file and why; a file that ends early
// is read and told in notes (a batch prefixes each job's notes with its manifest line).
void LoadPictures(TStereogram& engine, const TPictureOptions& pictures, std::ostream& notes);
// One picture file; role names it in the message ("texture").
TPicture LoadPictureAs(const std::string& path, const std::string& role, std::ostream& notes);

// The format the output's name asks for. Checked before any work, so that a typo in the name does
// not cost a whole run: a name without a known extension, or a JPEG quality for another format,
// is an EUsageError.
TPictureFormat OutputFormatOf(const std::string& output, const std::optional<int>& quality);

// The file states the physical size, when given, so that it prints at the size the run was made
// for. Throws std::runtime_error naming the file and why; an existing file is then left as it was.
// PNG files are deflated on up to `threads` threads; 0 takes every core.
void SavePicture(const TBitmap& bitmap, const std::string& path, TPictureFormat format, int quality,
                 std::optional<TPhysicalSize> size, int threads = 0);

} // namespace dotforge::cli
