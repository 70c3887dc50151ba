#pragma once

#include "scene/Mesh.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace dotforge::scene {

// The only code that talks to assimp. Both throw ESceneError "cannot read model NAME: REASON"
// with assimp's own reason, and never return a mesh that indexes past its vertices.
TMesh ImportModelFile(const std::filesystem::path& path);
TMesh ImportModelBytes(std::span<const std::byte> bytes, const std::string& hint);

} // namespace dotforge::scene
