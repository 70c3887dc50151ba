#pragma once

#include "PrintOptions.h"
#include "SceneOptions.h"
#include "animation/FrameWriters.h"
#include "engine/SettingRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace dotforge::cli {

struct TAnimateOptions {
    std::vector<std::string> depth; // files in order, one pattern, or one animated picture
    std::string texture;
    TSceneOptions scene;
    std::string output;
    std::optional<int> frames; // turntables only; animation::kDefaultTurntableFrames when not given
    std::optional<double> turn;
    std::optional<int> start; // patterns only; 0 when not given
    double fps = animation::kDefaultFps;
    std::optional<int> quality;
    std::optional<std::uint32_t> seed;
    bool steady = false;
    std::string framesDir;
    int threads = 0; // every core
    bool quiet = false;
    bool strict = false; // settings that give no viewable stereogram are errors, not warnings
};

// dotforge-cli animate: an animated stereogram (.webp, .gif or .mp4) from a turning model or
// text, or from depth pictures one a frame.
CLI::App* AddAnimateCommand(CLI::App& app, TAnimateOptions& options);
int RunAnimate(const TAnimateOptions& options, const TSettingValues& settings,
               const TPrintOptions& print);

} // namespace dotforge::cli
