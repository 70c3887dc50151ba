/*
 * Turns a drawing into the bytes of an SVG or PNG file and saves them, with the format read from
 * the path's extension. One table of extensions serves both the list given to callers and the
 * lookup, so the two cannot disagree. Saving looks up the format, makes the bytes, and only then
 * opens the output, which is written and committed last.
 */
#include "plot/PlotFiles.h"

#include "plot/RasterDrawing.h"
#include "plot/SvgDrawing.h"

#include "picturefiles/AtomicOutput.h"
#include "picturefiles/PictureCodecs.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace dotforge::plot {

namespace {

struct TPlotFormatName {
    const char* extension;
    TPlotFormat format;
};

constexpr TPlotFormatName kPlotFormatNames[] = {{"svg", TPlotFormat::Svg},
                                                {"png", TPlotFormat::Png}};

} // namespace

const std::vector<std::string>& PlotExtensions() {
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> list;
        for (const TPlotFormatName& name : kPlotFormatNames)
            list.emplace_back(name.extension);
        return list;
    }();
    return extensions;
}

TPlotFormat PlotFormatOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lower-cased before the lookup, so "Plot.PNG" is found as well. The lambda takes unsigned
    // char because std::tolower is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const TPlotFormatName& name : kPlotFormatNames)
        if (extension == std::string(".") + name.extension) return name.format;
    throw std::invalid_argument("a plot is written as .svg or .png, not " + path.string());
}

std::vector<std::uint8_t> PlotBytes(const TDrawing& drawing, TPlotFormat format) {
    // PNG is the only format tested for; a new entry in the table would come out as SVG text until
    // it gets a branch here.
    if (format == TPlotFormat::Png) return EncodePng(RasterDrawing(drawing));
    const std::string svg = SvgDrawing(drawing);
    return {svg.begin(), svg.end()};
}

void SavePlot(const TDrawing& drawing, const std::filesystem::path& path) {
    // The bytes first: a drawing that cannot be made leaves no temporary file behind.
    const std::vector<std::uint8_t> bytes = PlotBytes(drawing, PlotFormatOf(path));
    TAtomicOutput output(path);
    output.Write(bytes);
    output.Commit();
}

} // namespace dotforge::plot
