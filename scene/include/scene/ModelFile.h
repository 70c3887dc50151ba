#pragma once

#include "scene/Mesh.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace dotforge::scene {

// The extensions (lower case, no dot) of the model formats the reader is known to read well, for
// lists offered to users; it may read others.
const std::vector<std::string_view>& ModelExtensions();

// The up axis a file of this name is made with: Z for .stl and .3mf, Y for the rest.
TUpAxis NaturalUpAxis(const std::filesystem::path& path);

// Reads every mesh of the model's scene with its node transforms, in this process. Throws
// ESceneError "cannot read model FILE: <the library's reason>", or one naming what is wrong with
// the geometry (no triangles, all vertices at one point, coordinates that are not finite).
TModel LoadModelFile(const std::filesystem::path& path);

// As LoadModelFile, from bytes; hint is the extension the bytes would have as a file ("stl").
TModel LoadModelBytes(std::span<const std::byte> bytes, const std::string& hint);

// A model reader still busy after this has hung; a million triangles load in about a second.
inline constexpr std::chrono::seconds kModelTimeLimit{30};

// As LoadModelFile, but the model library runs in a child process, so that a file it crashes or
// hangs on costs an ESceneError instead of the program. A child still running after timeLimit is
// killed, and so is one whose reading is stopped through stop (within a tenth of a second). Safe
// to call from any thread of a program whose other threads keep running: the child only reads the
// file and writes the mesh into a pipe.
TModel LoadModelFileIsolated(const std::filesystem::path& path,
                             std::chrono::milliseconds timeLimit = kModelTimeLimit,
                             std::stop_token stop = {});

} // namespace dotforge::scene
