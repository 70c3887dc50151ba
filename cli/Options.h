#pragma once

#include "SceneOptions.h"
#include "engine/SettingRules.h"

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
class Validator;
} // namespace CLI

namespace dotforge::cli {

// CLI11 does not wrap long descriptions itself; this keeps the help within 80 columns.
std::string Wrapped(const std::string& text);

// Empty means not given: an empty file name is refused as the command line is read.
struct TPictureOptions {
    std::string depth;
    std::string texture;
    TSceneOptions scene; // in place of depth
};

struct TRenderOptions {
    TPictureOptions pictures;
    std::string output;
    std::optional<std::uint32_t> seed;
    std::optional<int> quality;
    std::optional<int> threads; // nothing: every core
    bool quiet = false;
    bool strict = false; // settings that give no viewable stereogram are errors, not warnings
};

inline constexpr int kDefaultJpegQuality = 80;

// One option per engine setting, described from the engine's own rules. A setting left out keeps
// the engine's initial value.
void AddSettingOptions(CLI::App& app, TSettingValues& settings);

void AddPictureOptions(CLI::App& command, TPictureOptions& pictures, bool depthRequired);
void AddRenderOptions(CLI::App& render, TRenderOptions& options);
// geometry's --plot FILE; empty when not given.
void AddPlotOption(CLI::App& geometry, std::string& plot);

} // namespace dotforge::cli
