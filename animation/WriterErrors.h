#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace dotforge::animation {

// "cannot write output <file>: <why>", as the still pictures' messages read.
[[noreturn]] inline void CannotWrite(const std::filesystem::path& path, const std::string& why) {
    throw std::runtime_error("cannot write output " + path.string() + ": " + why);
}

} // namespace dotforge::animation
