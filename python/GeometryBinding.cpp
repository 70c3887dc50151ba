// dotforge.geometry: the report dotforge-cli geometry prints, as a dict.

#include "Bindings.h"
#include "EngineSetup.h"

#include "engine/Viewability.h"

#include <pybind11/stl.h>

#include <cmath>

namespace dotforge::python {
namespace {

// JSON has no infinities or NaN; the command line writes them as null.
py::object Number(double value) {
    if (!std::isfinite(value)) return py::none();
    return py::float_(value);
}

const char* GuidesName(const std::optional<TGuidesPlace>& guides) {
    if (!guides) return "none";
    return *guides == TGuidesPlace::Top ? "top" : "bottom";
}

// Settings whose geometry cannot be derived have raised before this point.
py::list Warnings(const TStereogram& engine) {
    py::list warnings;
    for (const TViewProblem& problem :
         ViewabilityProblems(engine.Settings(), engine.CheckedGeometry())) {
        py::dict entry;
        entry["Kind"] = ViewProblemName(problem.kind);
        entry["Severity"] = problem.severity == TViewSeverity::Warning ? "warning" : "note";
        entry["Message"] = problem.message;
        warnings.append(entry);
    }
    return warnings;
}

py::dict Report(const TStereogram& engine, const TRunKeywords& keywords) {
    const TStereogramGeometry& g = engine.Geometry();
    py::dict report;
    report["Width"] = engine.Width();
    report["Height"] = engine.Height();
    report["DPI"] = engine.DPI();
    report["Oversampling"] = engine.Oversampling();
    report["ObservDistance"] = Number(engine.ObservDistance());
    report["Max3Ddepth"] = Number(engine.Max3Ddepth());
    report["Min3Ddepth"] = Number(engine.Min3Ddepth());
    report["Separation"] = engine.Separation();
    report["StereoType"] = Ordinal(engine.StereoType());
    report["Blur"] = Ordinal(engine.Blur());
    report["RandomDotColor"] = Ordinal(engine.RandomDotColor());
    report["DotIntensity"] = engine.DotIntensity();
    report["EyeSeparationPx"] = g.EyeSeparationPx;
    report["EyeSeparationOs"] = g.EyeSeparationOs;
    report["ViewDistancePx"] = Number(g.ViewDistancePx);
    report["FarDepthPx"] = Number(g.FarDepthPx);
    report["NearDepthPx"] = Number(g.NearDepthPx);
    report["PatternWidth"] = g.PatternWidth;
    report["PatternWidthOs"] = g.PatternWidthOs;
    report["PatternHeight"] = g.PatternHeight;
    report["RowShift"] = g.RowShift;
    report["WidthOs"] = g.WidthOs;
    report["CenterStart"] = g.CenterStart;
    report["PatternPhase"] = g.PatternPhase;
    report["DepthOffsetX"] = g.DepthOffsetX;
    report["DepthOffsetY"] = g.DepthOffsetY;
    report["BlurDivisor"] = g.BlurDivisor;
    report["SeparationTable"] = py::list(py::cast(g.SeparationTable));
    report["SizeLimit"] = engine.SizeLimit() == TSizeLimit::slLarge ? "large" : "classic";
    report["Paper"] = keywords.paperName.empty() ? py::object(py::none())
                                                 : py::object(py::str(keywords.paperName));
    // Scaling the depth picture to the output is the command line's own step.
    report["Fit"] = false;
    report["Guides"] = GuidesName(keywords.guides);
    report["CrossEyed"] = engine.CrossEyed();
    report["Warnings"] = Warnings(engine);
    return report;
}

py::dict Geometry(const py::object& depth, const py::object& texture, const py::kwargs& kwargs) {
    const TRunKeywords keywords = ReadRunKeywords(kwargs, "geometry");
    TStereogram engine;
    SetUpEngine(engine, keywords, depth, texture);
    // Raises what a run would raise where the settings give no geometry.
    engine.CheckedGeometry();
    return Report(engine, keywords);
}

const char* const kGeometryDoc =
    R"(The settings after the engine's clamps and the geometry derived from them.

Takes render()'s arguments, the arrays optional (a depth array limits the
output size, and colored-dot takes its size), without rendering, and returns
the dict `dotforge-cli geometry` prints as JSON: Width, Height (pixels), DPI,
Oversampling, ObservDistance, Max3Ddepth, Min3Ddepth (inches), Separation,
StereoType, Blur, RandomDotColor (ordinals), DotIntensity, the derived
EyeSeparationPx, EyeSeparationOs, ViewDistancePx, FarDepthPx, NearDepthPx,
PatternWidth, PatternWidthOs, PatternHeight, RowShift, WidthOs, CenterStart,
PatternPhase, DepthOffsetX, DepthOffsetY, BlurDivisor, SeparationTable (the
separation in pixels of each of the 256 depth levels, in oversampled columns
for the textured kinds), SizeLimit, Paper, Fit, Guides, CrossEyed and Warnings (settings that give
no viewable stereogram, each a dict of Kind, Severity and Message naming the
options to change).

Keywords: as render(); seed and threads are taken and change nothing here.
Raises as render() does.
)";

} // namespace

void AddGeometry(py::module_& module) {
    module.def("geometry", &Geometry, py::arg("depth") = py::none(),
               py::arg("texture") = py::none(), kGeometryDoc);
}

} // namespace dotforge::python
