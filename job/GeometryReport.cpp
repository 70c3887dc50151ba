// The geometry report's keys, once for every front end.

#include "job/GeometryReport.h"

#include <cmath>

namespace dotforge::job {
namespace {

// JSON holds no infinities or NaN.
TReportValue Number(double value) {
    if (!std::isfinite(value)) return {};
    return value;
}

const char* GuidesName(const std::optional<TGuidesPlace>& guides) {
    if (!guides) return "none";
    return *guides == TGuidesPlace::Top ? "top" : "bottom";
}

std::vector<TReportProblem> Problems(const TResolution& resolution, const TSpelling& spelling) {
    std::vector<TReportProblem> problems;
    for (const TViewProblem& problem : resolution.problems)
        problems.push_back({ViewProblemName(problem.kind),
                            problem.severity == TViewSeverity::Warning ? "warning" : "note",
                            ProblemText(problem, spelling)});
    return problems;
}

} // namespace

std::vector<TReportEntry> GeometryReport(const TPreparedJob& job, const TPrintChoices& print,
                                         const TSpelling& spelling) {
    const TStereogramSettings& s = job.resolution.settings;
    const TStereogramGeometry& g = job.resolution.geometry;
    std::vector<TReportEntry> report{
        {"Width", s.Width},
        {"Height", s.Height},
        {"DPI", s.DPI},
        {"Oversampling", s.Oversampling},
        {"ObservDistance", Number(s.ObservDistance)},
        {"Max3Ddepth", Number(s.Max3Ddepth)},
        {"Min3Ddepth", Number(s.Min3Ddepth)},
        {"Separation", g.Separation},
        {"StereoType", Ordinal(s.StereoType)},
        {"Blur", Ordinal(s.Blur)},
        {"RandomDotColor", Ordinal(s.RandomDotColor)},
        {"DotIntensity", s.DotIntensity},
        {"EyeSeparationPx", g.EyeSeparationPx},
        {"EyeSeparationOs", g.EyeSeparationOs},
        {"ViewDistancePx", Number(g.ViewDistancePx)},
        {"FarDepthPx", Number(g.FarDepthPx)},
        {"NearDepthPx", Number(g.NearDepthPx)},
        {"PatternWidth", g.PatternWidth},
        {"PatternWidthOs", g.PatternWidthOs},
        {"PatternHeight", g.PatternHeight},
        {"RowShift", g.RowShift},
        {"WidthOs", g.WidthOs},
        {"CenterStart", g.CenterStart},
        {"PatternPhase", g.PatternPhase},
        {"DepthOffsetX", g.DepthOffsetX},
        {"DepthOffsetY", g.DepthOffsetY},
        {"BlurDivisor", g.BlurDivisor},
        {"SeparationTable",
         std::vector<std::int32_t>(g.SeparationTable.begin(), g.SeparationTable.end())},
        {"SizeLimit", std::string(s.SizeLimit == TSizeLimit::slLarge ? "large" : "classic")},
        {"Paper", print.paperName.empty() ? TReportValue{} : TReportValue{print.paperName}},
        {"Fit", print.fit},
        {"Guides", std::string(GuidesName(print.guides))},
        {"CrossEyed", s.CrossEyed},
        {"Warnings", Problems(job.resolution, spelling)},
    };
    if (job.made.made) {
        report.push_back({"DepthSource", std::string(job.made.fromText ? "text" : "model")});
        report.push_back({"DepthWidth", job.made.width});
        report.push_back({"DepthHeight", job.made.height});
        if (job.made.fromText) report.push_back({"Font", job.made.font});
    }
    return report;
}

} // namespace dotforge::job
