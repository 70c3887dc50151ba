// dotforge-cli geometry: what the engine derives from the pictures and settings, without a run.

#include "Commands.h"
#include "GeometryJson.h"
#include "PictureIo.h"

#include <iostream>
#include <stdexcept>

namespace dotforge::cli {

int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings) {
    TStereogram engine;
    LoadPictures(engine, pictures);
    ApplySettings(engine, settings);
    // Raises what a run would raise where the settings give no geometry.
    engine.CheckedGeometry();
    std::cout << GeometryJson(engine) << std::flush;
    if (!std::cout) throw std::runtime_error("cannot write to standard output");
    return 0;
}

} // namespace dotforge::cli
