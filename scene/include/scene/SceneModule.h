#pragma once

#include <filesystem>

namespace dotforge::scene {

// The model and font libraries are a module that this layer loads on the first model or text,
// from where the build put it. A shared object installed together with the module (the Python
// module) names its own folder here before that, and that folder is tried first.
void LookForSceneModuleIn(const std::filesystem::path& folder);

} // namespace dotforge::scene
