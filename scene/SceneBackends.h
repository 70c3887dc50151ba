#pragma once

// assimp, FreeType and fontconfig live in a module of their own, loaded the first time a model is
// read or a text drawn: with their own dependencies they are a dozen shared libraries, and
// loading and relocating them took several milliseconds from every start of the programs, most of
// whose runs never read a model. The module speaks only this table and the C++ runtime. Failures
// come back as text rather than as our exception type, so that no type of ours has to match on
// both sides of the boundary.

#include "FontMatch.h"
#include "GlyphRaster.h"
#include "scene/Mesh.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace dotforge::scene {

// Each entry returns false with the reason in `error`, the message an ESceneError carries.
struct TSceneBackends {
    bool (*importModelFile)(const std::filesystem::path& path, TMesh& mesh, std::string& error);
    bool (*importModelBytes)(std::span<const std::byte> bytes, const std::string& hint, TMesh& mesh,
                             std::string& error);
    bool (*matchFont)(const std::string& pattern, TFontFile& font, std::string& error);
    bool (*drawLines)(const TFontFile& font, const std::vector<std::u32string>& lines, int width,
                      int height, double fill, TCoverage& coverage, std::string& error);
};

// Loads the module now if it is not loaded yet; throws ESceneError when it cannot be. The model
// reader calls it before it forks, so that the child never runs the dynamic loader.
void LoadSceneBackends();

} // namespace dotforge::scene

extern "C" {
// The module's one entry point; the table lives as long as the module.
const dotforge::scene::TSceneBackends* dotforge_scene_backends();
using TSceneBackendsEntry = const dotforge::scene::TSceneBackends* (*)();
}
