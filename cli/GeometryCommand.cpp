// dotforge-cli geometry: what the engine derives from the pictures and settings, without a run.

#include "cli/Commands.h"
#include "cli/GeometryJson.h"
#include "cli/PictureIo.h"

#include <iostream>
#include <stdexcept>

namespace dotforge::cli {

int RunGeometry(const TPictureOptions& pictures, const TSettingOptions& settings) {
    TStereogram engine;
    LoadPictures(engine, pictures);
    ApplySettings(engine, settings);
    // The writers leave some derived values stale until the next update; a run starts with these
    // two, so this is the geometry a run would use.
    engine.UpdateGeometry();
    engine.BuildSeparationTable();
    std::cout << GeometryJson(engine) << std::flush;
    if (!std::cout) throw std::runtime_error("cannot write to standard output");
    return 0;
}

} // namespace dotforge::cli
