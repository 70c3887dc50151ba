#pragma once

// The model library's side of reading a model in a process of its own: the model, or why there is
// none, sent down a pipe (MeshWire.h).

#include <filesystem>

namespace dotforge::scene {

// Reads the model file and writes it, or the failure, to fd; then ends the process without its
// exit handlers, which belong to whoever started it.
[[noreturn]] void ReadModelInto(const std::filesystem::path& path, int fd);

} // namespace dotforge::scene
