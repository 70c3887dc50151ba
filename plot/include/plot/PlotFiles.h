#pragma once

#include "plot/Drawing.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dotforge::plot {

enum class TPlotFormat : std::uint8_t { Svg, Png };

// The extensions a plot's file name may end in (lower case, no dot), one a format.
const std::vector<std::string>& PlotExtensions();

// The format the file's extension names (.svg or .png, in any case). Throws
// std::invalid_argument: "a plot is written as .svg or .png, not <name>".
TPlotFormat PlotFormatOf(const std::filesystem::path& path);

// The file's bytes: the SVG document, or the PNG of the drawing at one pixel a unit.
std::vector<std::uint8_t> PlotBytes(const TDrawing& drawing, TPlotFormat format);

// Writes the plot in the format its name asks for, whole or not at all: a failed write leaves
// no partial file and an existing one as it was. Throws as PlotFormatOf does, and as the picture
// files' atomic writes do (EPictureFileError).
void SavePlot(const TDrawing& drawing, const std::filesystem::path& path);

} // namespace dotforge::plot
