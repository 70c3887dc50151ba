#pragma once

#include "engine/SettingRules.h"

#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace dotforge::cli {

struct TRevealOptions {
    std::string picture;
    std::string output;
    std::string overlay;    // empty: none
    std::string confidence; // empty: none
    std::optional<int> quality;
    std::optional<int> threads;
    bool quiet = false;
};

// dotforge-cli reveal PICTURE -o DEPTH: the depth picture back out of an autostereogram. With
// render settings, depth levels as the engine's; without, relative depth.
CLI::App* AddRevealCommand(CLI::App& app, TRevealOptions& options);
// What it found (the pattern width, the unexplained pixels) goes to `report`.
int RunReveal(const TRevealOptions& options, const TSettingValues& settings, std::ostream& report,
              std::ostream& notes);

} // namespace dotforge::cli
