#pragma once

#include "picturefiles/PictureFiles.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace dotforge::animation {

// "cannot write output <file>: <why>", as the still pictures' messages read.
[[noreturn]] inline void CannotWrite(const std::filesystem::path& path, const std::string& why) {
    throw std::runtime_error("cannot write output " + path.string() + ": " + why);
}

// The picture files say what failed ("Stream write error") and why; an animation's message names
// its file and the why, as GIF and MP4 name theirs.
template <class TWork>
void NamingTheFile(const std::filesystem::path& path, const TWork& work) {
    try {
        work();
    } catch (const EPictureFileError& error) {
        CannotWrite(path, error.Reason().empty() ? error.what() : error.Reason());
    }
}

} // namespace dotforge::animation
