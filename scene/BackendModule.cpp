// The module's side of the table: the importer, the font matcher and the glyph rasteriser as
// they are, with their failures turned into text.

#include "AssimpScene.h"
#include "SceneBackends.h"
#include "scene/SceneErrors.h"

#include <utility>

namespace dotforge::scene {
namespace {

// The result is assigned only once the work has returned, so on an ESceneError it keeps its former
// value. Other exceptions, bad_alloc among them, are not caught here.
template <typename TResult, typename TWork>
bool Reported(TResult& result, std::string& error, TWork&& work) {
    try {
        result = std::forward<TWork>(work)();
        return true;
    } catch (const ESceneError& failure) {
        error = failure.what();
        return false;
    }
}

// Filled by position: the entries must stand in the order of the table's members.
const TSceneBackends kBackends{
    [](const std::filesystem::path& path, TMesh& mesh, std::string& error) {
        return Reported(mesh, error, [&] { return ImportModelFile(path); });
    },
    [](std::span<const std::byte> bytes, const std::string& hint, TMesh& mesh, std::string& error) {
        return Reported(mesh, error, [&] { return ImportModelBytes(bytes, hint); });
    },
    [](const std::string& pattern, TFontFile& font, std::string& error) {
        return Reported(font, error, [&] { return MatchFont(pattern); });
    },
    [](const TFontFile& font, const std::vector<std::u32string>& lines, int width, int height,
       double fill, TCoverage& coverage, std::string& error) {
        return Reported(coverage, error,
                        [&] { return DrawLines(font, lines, width, height, fill); });
    },
};

} // namespace
} // namespace dotforge::scene

// C linkage keeps the name unmangled, so it matches the string the loader passes to ModuleEntry;
// rename both together. The table is static, so callers must not free it.
extern "C" __attribute__((visibility("default"))) const dotforge::scene::TSceneBackends*
dotforge_scene_backends() {
    return &dotforge::scene::kBackends;
}
