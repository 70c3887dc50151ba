#pragma once

#include "SceneOptions.h"
#include "engine/SettingRules.h"

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace dotforge::cli {

struct TDepthOptions {
    TSceneOptions scene;
    std::string output;
    std::optional<int> quality;
};

// dotforge-cli depth (--model FILE | --text WORDS) -o DEPTH: the depth picture alone, at the size
// the settings give (800 x 600 unless --width and --height say otherwise).
CLI::App* AddDepthCommand(CLI::App& app, TDepthOptions& options);
int RunDepth(const TDepthOptions& options, const TSettingValues& settings);

} // namespace dotforge::cli
