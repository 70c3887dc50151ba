#pragma once

#include <QString>

#include <filesystem>

namespace dotforge {

// A file name from the dialogs as the picture-file library opens it: in the file system's own
// encoding, so that names with letters beyond ASCII reach the same file.
std::filesystem::path FilePath(const QString& fileName);

} // namespace dotforge
