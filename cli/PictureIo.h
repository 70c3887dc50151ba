#pragma once

#include "Options.h"
#include "engine/Stereogram.h"
#include "picturefiles/PictureFiles.h"

#include <string>

namespace dotforge::cli {

// Reads the depth picture, then the texture, and hands them to the engine in that order. A file
// that cannot be read throws std::runtime_error naming the file and why.
void LoadPictures(TStereogram& engine, const TPictureOptions& pictures);

// The file states the physical size, so that it prints at the size the run was made for. Throws
// std::runtime_error naming the file and why; an existing file is then left as it was.
void SavePicture(const TBitmap& bitmap, const std::string& path, TPictureFormat format, int quality,
                 TPhysicalSize size);

} // namespace dotforge::cli
