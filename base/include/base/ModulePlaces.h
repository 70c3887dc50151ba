#pragma once

#include <filesystem>
#include <vector>

namespace dotforge {

// The programs load their heavy libraries as modules of their own (models and text, the plot's
// labels, video) and start the model reader as a process, from where the build put them. A shared
// object installed together with them (the Python module) names its own folder here before the
// first one is needed, and that folder is tried first.
void LookForModulesIn(const std::filesystem::path& folder);

// Where to look for something the build made at `built`: first in the folder LookForModulesIn
// named, then where the build put it.
std::vector<std::filesystem::path> ModulePlaces(const std::filesystem::path& built);

} // namespace dotforge
