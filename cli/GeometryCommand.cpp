// dotforge-cli geometry: what the engine derives from the pictures and settings, without a run.

#include "CliErrors.h"
#include "CommandLineRequest.h"
#include "Commands.h"
#include "FileNames.h"
#include "GeometryJson.h"
#include "RowOptions.h"

#include "plot/GeometryDrawing.h"
#include "plot/PlotFiles.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>

namespace dotforge::cli {

void AddPlotOption(CLI::App& geometry, std::string& plot) {
    AddTextRow(geometry, Row("geometry", "plot"), plot)->check(FileName(TFileKind::Plot));
}

int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings,
                const TPrintOptions& print, const std::string& plot) {
    CheckUsage(settings, print, pictures.texture);
    if (!plot.empty()) {
        try {
            plot::PlotFormatOf(plot);
        } catch (const std::invalid_argument& wrong) {
            throw EUsageError(wrong.what());
        }
    }
    const job::TPreparedJob prepared =
        job::Prepare(RequestFor(pictures, settings, print, std::cerr));
    // Fails as a run would where the settings give no geometry.
    job::CheckGeometry(prepared, job::CommandLineSpelling());
    if (!plot.empty()) plot::SavePlot(plot::GeometryDrawing(prepared.resolution), plot);
    std::cout << GeometryJson(job::GeometryReport(prepared, print, job::CommandLineSpelling()))
              << std::flush;
    if (!std::cout) throw std::runtime_error("cannot write to standard output");
    return 0;
}

} // namespace dotforge::cli
