#include "base/ModulePlaces.h"

#include <mutex>

namespace dotforge {
namespace {

// Set before the first module is loaded; read each time one is looked for.
std::mutex folderGuard;
std::filesystem::path firstFolder;

} // namespace

void LookForModulesIn(const std::filesystem::path& folder) {
    const std::lock_guard lock(folderGuard);
    firstFolder = folder;
}

std::vector<std::filesystem::path> ModulePlaces(const std::filesystem::path& built) {
    std::filesystem::path first;
    {
        const std::lock_guard lock(folderGuard);
        first = firstFolder;
    }
    if (first.empty()) return {built};
    return {first / built.filename(), built};
}

} // namespace dotforge
