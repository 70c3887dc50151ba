/*
 * Asks ModuleEntry for the module's exported function by name, then calls it for the table of
 * functions.
 */
#include "PlotText.h"

#include "base/ModuleEntry.h"

namespace dotforge::plot {

const TPlotTextModule& PlotTextModule() {
    using TEntry = const TPlotTextModule* (*)();
    const auto entry = reinterpret_cast<TEntry>(
        ModuleEntry(DOTFORGE_PLOT_TEXT_MODULE, "dotforge_plot_text", "plot's text module"));
    return *entry();
}

} // namespace dotforge::plot
