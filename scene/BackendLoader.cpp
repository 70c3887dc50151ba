// The programs' side of the table: the same four functions as the module has, each loading the
// module on first use and raising its failures as ESceneError again.

#include "AssimpScene.h"
#include "SceneBackends.h"
#include "scene/SceneErrors.h"
#include "scene/SceneModule.h"

#include <mutex>
#include <vector>

#include <dlfcn.h>

namespace dotforge::scene {
namespace {

// Set before the first model or text; read once, when the module loads.
std::mutex folderGuard;
std::filesystem::path firstFolder;

void* OpenModule() {
    const std::vector<std::filesystem::path> places = PlacesOf(DOTFORGE_SCENE_MODULE);
    for (std::size_t i = 0; i + 1 < places.size(); ++i)
        if (std::filesystem::exists(places[i]))
            if (void* module = dlopen(places[i].c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    // The built one is tried whatever, so that dlerror() tells why it failed.
    if (void* module = dlopen(places.back().c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    throw ESceneError(std::string("the model and text module cannot be loaded: ") + dlerror());
}

const TSceneBackends& Backends() {
    static const TSceneBackends* const backends = [] {
        void* symbol = dlsym(OpenModule(), "dotforge_scene_backends");
        if (symbol == nullptr)
            throw ESceneError("the model and text module " DOTFORGE_SCENE_MODULE
                              " has no entry point");
        return reinterpret_cast<TSceneBackendsEntry>(symbol)();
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
