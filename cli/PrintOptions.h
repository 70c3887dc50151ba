#pragma once

#include "engine/Guides.h"
#include "engine/SettingRules.h"
#include "engine/Stereogram.h"

#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace dotforge::cli {

// What a print needs beyond the engine's settings: how the pictures are fitted to the output
// and whether guide marks are added.
struct TPrintOptions {
    std::string paperName; // as given, for the geometry report
    bool fit = false;
    bool scaleTexture = false;
    std::optional<TGuidesPlace> guides;
};

// --paper, --fit, --scale-texture and --guides, among the settings of the commands that render.
void AddPrintOptions(CLI::App& app, TSettingValues& settings, TPrintOptions& print);

// Usage errors of combinations, found before any work.
void CheckPrintOptions(const TSettingValues& settings, const TPrintOptions& print);

// Scales the depth picture to fit the output, and the texture to the pattern, as asked.
void FitPictures(TStereogram& engine, const TPrintOptions& print);

// One note for each size the classic limit cut down, since the picture still renders.
void NoteClassicClamps(const TSettingValues& settings, const TStereogram& engine,
                       std::ostream& out);

} // namespace dotforge::cli
