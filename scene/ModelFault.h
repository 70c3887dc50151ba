#pragma once

#include "scene/SceneErrors.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace dotforge::scene {

// Why the model library refused the file, judged from its size and the marks of the kind its
// extension names: a file cut short where the kind says how long it should be, one of another
// kind, or one that only looks damaged.
TModelFault FaultOfRefusedFile(const std::filesystem::path& path);

// The same judgement of bytes that would have this extension (".glb") as a file.
TModelFault FaultOfRefusedBytes(std::span<const std::byte> bytes, const std::string& extension);

} // namespace dotforge::scene
