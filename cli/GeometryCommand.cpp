// dotforge-cli geometry: what the engine derives from the pictures and settings, without a run.

#include "Commands.h"
#include "DepthSource.h"
#include "EngineSetup.h"
#include "GeometryJson.h"
#include "PictureIo.h"

#include <iostream>
#include <stdexcept>

namespace dotforge::cli {

int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings,
                const TPrintOptions& print) {
    TStereogram engine;
    const TMadeDepth made = SetUpEngine(engine, pictures, settings, print, std::cerr);
    try {
        // Raises what a run would raise where the settings give no geometry.
        engine.CheckedGeometry();
    } catch (const EStereogramError& error) {
        throw ExplainedRunError(error, engine, settings, pictures);
    }
    std::cout << WithMadeDepth(GeometryJson(engine, print), made) << std::flush;
    if (!std::cout) throw std::runtime_error("cannot write to standard output");
    return 0;
}

} // namespace dotforge::cli
