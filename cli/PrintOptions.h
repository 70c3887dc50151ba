#pragma once

#include "engine/SettingRules.h"
#include "job/RenderJob.h"

#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace dotforge::cli {

// What a print needs beyond the engine's settings: how the pictures are fitted to the output
// and whether guide marks are added.
using TPrintOptions = job::TPrintChoices;

// --paper, --fit, --scale-texture and --guides, among the settings of the commands that render.
void AddPrintOptions(CLI::App& app, TSettingValues& settings, TPrintOptions& print);

} // namespace dotforge::cli
