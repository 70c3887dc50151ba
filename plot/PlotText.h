#pragma once

// Labels for the PNG of a drawing are drawn by FreeType, found through fontconfig. Those
// libraries live in a module of their own (the scene layer's way): the command line starts
// without them and loads them on the first PNG plot. Across the boundary go standard strings and
// containers only; failures come back as text.

#include <cstdint>
#include <string>
#include <vector>

namespace dotforge::plot {

// One line of text drawn at a pixel size: coverage 0..255, row by row; the pen starts at
// (originX, baseline) within it and ends `advance` pixels further right.
struct TTextCoverage {
    int width = 0;
    int height = 0;
    int originX = 0;
    int baseline = 0;
    double advance = 0;
    std::vector<std::uint8_t> values;
};

struct TPlotTextModule {
    bool (*drawText)(const std::u32string& text, double size, bool bold, TTextCoverage& coverage,
                     std::string& error);
};

// Loads the module on the first call; throws std::runtime_error when it cannot be loaded.
const TPlotTextModule& PlotTextModule();

} // namespace dotforge::plot

extern "C" {
const dotforge::plot::TPlotTextModule* dotforge_plot_text();
}
