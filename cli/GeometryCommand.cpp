// dotforge-cli geometry: what the engine derives from the pictures and settings, without a run.

#include "Commands.h"
#include "EngineSetup.h"
#include "GeometryJson.h"

#include <iostream>
#include <stdexcept>

namespace dotforge::cli {

int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings,
                const TPrintOptions& print) {
    CheckUsage(settings, print, pictures.texture);
    const job::TPreparedJob prepared =
        job::Prepare(RequestFor(pictures, settings, print, std::cerr));
    // Fails as a run would where the settings give no geometry.
    job::CheckGeometry(prepared, job::CommandLineSpelling());
    std::cout << GeometryJson(job::GeometryReport(prepared, print, job::CommandLineSpelling()))
              << std::flush;
    if (!std::cout) throw std::runtime_error("cannot write to standard output");
    return 0;
}

} // namespace dotforge::cli
