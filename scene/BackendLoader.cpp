// The programs' side of the table: the same four functions as the module has, each loading the
// module on first use (ModuleEntry) and raising its failures as ESceneError again.

#include "AssimpScene.h"
#include "SceneBackends.h"
#include "scene/ModuleEntry.h"
#include "scene/SceneErrors.h"
#include "scene/SceneModule.h"

#include <mutex>
#include <vector>

namespace dotforge::scene {
namespace {

// Set before the first model or text; read once, when the module loads.
std::mutex folderGuard;
std::filesystem::path firstFolder;

const TSceneBackends& Backends() {
    static const TSceneBackends* const backends = [] {
        try {
            return reinterpret_cast<TSceneBackendsEntry>(ModuleEntry(
                DOTFORGE_SCENE_MODULE, "dotforge_scene_backends", "model and text module"))();
        } catch (const std::runtime_error& error) {
            throw ESceneError(error.what());
        }
    }();
    return *backends;
}

template <typename TResult, typename TCall>
TResult Raised(TCall&& call) {
    TResult result{};
    std::string error;
    if (!std::forward<TCall>(call)(result, error)) throw ESceneError(error);
    return result;
}

} // namespace

void LookForSceneModuleIn(const std::filesystem::path& folder) {
    const std::lock_guard lock(folderGuard);
    firstFolder = folder;
}

void LoadSceneBackends() {
    Backends();
}

std::vector<std::filesystem::path> PlacesOf(const std::filesystem::path& built) {
    std::filesystem::path first;
    {
        const std::lock_guard lock(folderGuard);
        first = firstFolder;
    }
    if (first.empty()) return {built};
    return {first / built.filename(), built};
}

TMesh ImportModelFile(const std::filesystem::path& path) {
    return Raised<TMesh>([&](TMesh& mesh, std::string& error) {
        return Backends().importModelFile(path, mesh, error);
    });
}

TMesh ImportModelBytes(std::span<const std::byte> bytes, const std::string& hint) {
    return Raised<TMesh>([&](TMesh& mesh, std::string& error) {
        return Backends().importModelBytes(bytes, hint, mesh, error);
    });
}

TFontFile MatchFont(const std::string& pattern) {
    return Raised<TFontFile>([&](TFontFile& font, std::string& error) {
        return Backends().matchFont(pattern, font, error);
    });
}

TCoverage DrawLines(const TFontFile& font, const std::vector<std::u32string>& lines, int width,
                    int height, double fill) {
    return Raised<TCoverage>([&](TCoverage& coverage, std::string& error) {
        return Backends().drawLines(font, lines, width, height, fill, coverage, error);
    });
}

} // namespace dotforge::scene
