// dotforge.geometry: the report dotforge-cli geometry prints, as a dict.

#include "Bindings.h"
#include "CallRequest.h"

#include "job/GeometryReport.h"

#include <pybind11/stl.h>

namespace dotforge::python {
namespace {

// Describes a run in Python terms without running the engine. Geometry turns the arguments into a
// request, prepares the job, has the settings checked, and only then walks the report's entries.
// Value converts each entry, with the type tag deciding which field is read and which Python type
// comes out. The check stands before the dict is built, so rejected settings raise and give no
// partial report. AddGeometry puts the function on the module.
py::object Value(const job::TReportValue& value) {
    using TType = job::TReportValue::TType;
    switch (value.type) {
    case TType::Null:
        return py::none();
    case TType::Whole:
        return py::int_(value.whole);
    case TType::Number:
        return py::float_(value.number);
    case TType::Flag:
        return py::bool_(value.flag);
    case TType::Name:
        return py::str(value.name);
    case TType::Table:
        // The cast from a C++ container to a Python list comes from pybind11/stl.h, so that
        // include has to stay.
        return py::list(py::cast(value.table));
    case TType::Problems: {
        // With no problems the caller gets an empty list, not None, and can loop over it without a
        // test.
        py::list problems;
        for (const job::TReportProblem& problem : value.problems) {
            py::dict entry;
            entry["Kind"] = problem.kind;
            entry["Severity"] = problem.severity;
            entry["Message"] = problem.message;
            problems.append(entry);
        }
        return problems;
    }
    }
    // Each case above returns, so this is reached only by a tag outside the enumerators.
    return py::none();
}

py::dict Geometry(const py::object& depth, const py::object& texture, const py::kwargs& kwargs) {
    const TRunKeywords keywords = ReadRunKeywords(kwargs, "geometry");
    const job::TRenderRequest request = RequestFor(keywords, depth, texture);
    const job::TPreparedJob prepared = job::Prepare(request);
    // Raises what a run would raise where the settings give no geometry.
    job::CheckGeometry(prepared, job::KeywordSpelling());
    py::dict report;
    // A Python dict keeps insertion order, so the keys come out in the order the report lists
    // them; a repeated key would replace the earlier value.
    for (const job::TReportEntry& entry :
         job::GeometryReport(prepared, request.print, job::KeywordSpelling()))
        report[entry.key] = Value(entry.value);
    return report;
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
keywords to change).

Keywords: as render(); seed and threads are taken and change nothing here.
Raises as render() does.
)";

} // namespace

void AddGeometry(py::module_& module) {
    // Both arrays default to None, so a call with keywords alone works; names other than these two
    // land in kwargs, where ReadRunKeywords judges them.
    module.def("geometry", &Geometry, py::arg("depth") = py::none(),
               py::arg("texture") = py::none(), kGeometryDoc);
}

} // namespace dotforge::python
