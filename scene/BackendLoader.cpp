// The programs' side of the table: the same four functions as the module has, each loading the
// module on first use and raising its failures as ESceneError again.

#include "AssimpScene.h"
#include "SceneBackends.h"
#include "scene/SceneErrors.h"

#include <dlfcn.h>

namespace dotforge::scene {
namespace {

// An installed Python module carries the backends beside itself; the programs find them where
// the build put them. Only an absolute path: a bare name would make dlopen search the system.
std::filesystem::path ModuleBesideThisCode() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ModuleBesideThisCode), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    const std::filesystem::path holder(info.dli_fname);
    if (!holder.is_absolute()) return {};
    return holder.parent_path() / std::filesystem::path(DOTFORGE_SCENE_MODULE).filename();
}

void* OpenModule() {
    const std::filesystem::path beside = ModuleBesideThisCode();
    if (!beside.empty() && std::filesystem::exists(beside))
        if (void* module = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    if (void* module = dlopen(DOTFORGE_SCENE_MODULE, RTLD_NOW | RTLD_LOCAL)) return module;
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

void LoadSceneBackends() {
    Backends();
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
