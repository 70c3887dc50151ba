// dotforge-cli geometry: what the engine derives from the pictures and settings, without a run.

#include "cli/Commands.h"
#include "cli/DepthSource.h"
#include "cli/GeometryJson.h"
#include "cli/PictureIo.h"

#include <iostream>
#include <stdexcept>

namespace dotforge::cli {

int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings) {
    TStereogram engine;
    const TMadeDepth made = LoadDepthAndTexture(engine, pictures, settings);
    ApplySettings(engine, settings);
    // Raises what a run would raise where the settings give no geometry.
    engine.CheckedGeometry();
    std::cout << WithMadeDepth(GeometryJson(engine), made) << std::flush;
    if (!std::cout) throw std::runtime_error("cannot write to standard output");
    return 0;
}

} // namespace dotforge::cli
