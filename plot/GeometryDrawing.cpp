/*
 * Lays out the whole geometry plot from top to bottom: title, size line, view diagram beside
 * separation chart, then the problem list. The width is fixed, while the height follows from the
 * number of problems and is set last. When the resolution has failed, both charts are left out and
 * the list moves up.
 */
#include "plot/GeometryDrawing.h"

#include "PlotParts.h"

#include <algorithm>
#include <string>

namespace dotforge::plot {
namespace {

constexpr double kWidth = 1000;
constexpr double kMargin = 28;

std::string SizeLine(const TStereogramSettings& s) {
    std::string line = std::to_string(s.Width) + " × " + std::to_string(s.Height) + " píxeles a " +
                       std::to_string(s.DPI) + " DPI";
    // Sizes in inches need a DPI above zero to divide by. The cast keeps the fraction: 1000 pixels
    // at 300 DPI show as 3.33.
    if (s.DPI > 0)
        line += ": " + InchesText(double(s.Width) / s.DPI) + " × " +
                InchesText(double(s.Height) / s.DPI) + " pulgadas";
    if (s.CrossEyed) line += " · vista cruzada";
    return line;
}

} // namespace

TDrawing GeometryDrawing(const TResolution& resolution) {
    TDrawing drawing;
    drawing.width = kWidth;
    drawing.Add(
        Text({kMargin, 38}, "Geometría de visión", 22, colours::kInk, TAnchor::Start, true));
    drawing.Add(Text({kMargin, 62}, SizeLine(resolution.settings), 13, colours::kMuted));
    // Without a geometry there is nothing to scale or plot; the failure says why.
    const double partsTop = 172;
    if (!resolution.failure) {
        AddViewDiagram(drawing, {kMargin, partsTop, 470, 340}, resolution);
        // The chart takes what the diagram leaves: 1000 - 560 - 28 = 412 wide, ending at the right
        // margin.
        AddSeparationChart(drawing, {560, partsTop, kWidth - 560 - kMargin, 340}, resolution);
    }
    const double listTop = resolution.failure ? 100 : partsTop + 372;
    drawing.Add(
        Line({kMargin, listTop - 6}, {kWidth - kMargin, listTop - 6}, {colours::kGrid, 1, false}));
    // As tall as the list of problems needs.
    const std::size_t lines = std::max<std::size_t>(1, resolution.problems.size());
    // An empty list still gets one line. Three problems give 20 * 3 + 12 = 72, so with the charts
    // present the drawing is 544 + 72 = 616 high.
    const double listHeight = 20.0 * double(lines) + 12;
    AddProblemList(drawing, {kMargin, listTop, kWidth - 2 * kMargin, listHeight}, resolution);
    drawing.height = listTop + listHeight;
    return drawing;
}

} // namespace dotforge::plot
