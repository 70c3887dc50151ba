// The programs' side of the table: the same four functions as the module has, each loading the
// module on first use (ModuleEntry) and raising its failures as ESceneError again.

#include "AssimpScene.h"
#include "SceneBackends.h"
#include "base/ModuleEntry.h"
#include "scene/SceneErrors.h"

#include <vector>

namespace dotforge::scene {
namespace {

// The static is set once, even with several threads calling. If loading throws, it stays unset and
// the next call tries again.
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

// Turns the table's convention, false plus an error text, back into an exception. TResult has to
// be named by the caller, since it cannot be deduced from the call.
template <typename TResult, typename TCall>
TResult Raised(TCall&& call) {
    TResult result{};
    std::string error;
    if (!std::forward<TCall>(call)(result, error)) throw ESceneError(error);
    return result;
}

} // namespace

// Loads the module ahead of first use, so that a failure to load shows here and not in the middle
// of an import or a text drawing.
void LoadSceneBackends() {
    Backends();
}

TMesh ImportModelFile(const std::filesystem::path& path) {
    // Backends() runs inside the call, so a loading failure leaves as its own ESceneError without
    // passing through the error text.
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
