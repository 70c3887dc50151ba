// dotforge.geometry_plot: the drawing dotforge-cli geometry --plot writes, as SVG text or PNG
// bytes.

#include "Bindings.h"
#include "CallRequest.h"

#include "plot/GeometryDrawing.h"
#include "plot/PlotFiles.h"

#include <stdexcept>

namespace dotforge::python {
namespace {

// Draws the viewing geometry of a would-be run and returns it as a picture document. The arguments
// go through the same reading, preparing and checking as in geometry(), then the prepared
// resolution alone feeds the drawing. One drawing serves both formats; only the encoding and the
// Python type of the result differ.
py::object GeometryPlot(const py::object& depth, const py::object& texture,
                        const std::string& format, const py::kwargs& kwargs) {
    // Tested before anything else, so a misspelt format raises at once, whatever the other
    // arguments hold. From here on, a format that is not svg is png.
    if (format != "svg" && format != "png")
        throw py::value_error("format must be 'svg' or 'png', not '" + format + "'");
    const TRunKeywords keywords = ReadRunKeywords(kwargs, "geometry_plot");
    const job::TPreparedJob prepared = job::Prepare(RequestFor(keywords, depth, texture));
    // Raises what a run would raise where the settings give no geometry.
    job::CheckGeometry(prepared, job::KeywordSpelling());
    const plot::TDrawing drawing = plot::GeometryDrawing(prepared.resolution);
    if (format == "svg") {
        const std::vector<std::uint8_t> svg = plot::PlotBytes(drawing, plot::TPlotFormat::Svg);
        // Making a str decodes the bytes as UTF-8, so the SVG has to be valid UTF-8; the PNG below
        // is binary and goes out undecoded as bytes.
        return py::str(reinterpret_cast<const char*>(svg.data()), svg.size());
    }
    const std::vector<std::uint8_t> png = plot::PlotBytes(drawing, plot::TPlotFormat::Png);
    return py::bytes(reinterpret_cast<const char*>(png.data()), png.size());
}

const char* const kGeometryPlotDoc =
    R"(The viewing geometry as a picture: the drawing `dotforge-cli geometry --plot`
writes, labelled in Spanish.

Seen from above and to scale in inches, the eyes, the picture, the near and far
planes and the depth range; beside it, the pattern width in pixels of each depth
level (the SeparationTable of geometry()) against the level; rings where a
setting makes the picture unviewable, and those problems in words below.

Takes geometry()'s arguments and keywords, plus format: "svg" (the default)
returns the SVG document as str, "png" the PNG file's bytes. Write either to a
file as it is. Raises as geometry() does; ValueError for another format.
)";

} // namespace

void AddGeometryPlot(py::module_& module) {
    // Being a named parameter, format never reaches kwargs, so ReadRunKeywords does not have to
    // know it.
    module.def("geometry_plot", &GeometryPlot, py::arg("depth") = py::none(),
               py::arg("texture") = py::none(), py::kw_only(), py::arg("format") = "svg",
               kGeometryPlotDoc);
}

} // namespace dotforge::python
