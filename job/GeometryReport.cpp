// The geometry report's keys, once for every front end.

#include "job/GeometryReport.h"

#include "engine/SettingRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

namespace dotforge::job {
namespace {

// JSON holds no infinities or NaN.
TReportValue Number(double value) {
    // Such a value becomes an empty TReportValue, so its key stays in the report and readers find
    // the same set of keys.
    if (!std::isfinite(value)) return {};
    return value;
}

// Having no guides is reported as a word of its own, not as an empty value. Any place other than
// Top reads as "bottom", so a new member of TGuidesPlace needs a case here.
const char* GuidesName(const std::optional<TGuidesPlace>& guides) {
    if (!guides) return "none";
    return *guides == TGuidesPlace::Top ? "top" : "bottom";
}

// Keeps the order of resolution.problems. The name and severity are the same for every front end;
// only the text depends on the spelling passed in.
std::vector<TReportProblem> Problems(const TResolution& resolution, const TSpelling& spelling) {
    std::vector<TReportProblem> problems;
    for (const TViewProblem& problem : resolution.problems)
        problems.push_back({ViewProblemName(problem.kind),
                            problem.severity == TViewSeverity::Warning ? "warning" : "note",
                            ProblemText(problem, spelling)});
    return problems;
}

// get_if yields null for a type the variant does not hold, so the types are tried in turn. What
// remains must be a bool: std::get would throw for another alternative.
TReportValue ReportValue(const TSettingValue& value) {
    if (const auto* whole = std::get_if<std::int32_t>(&value)) return *whole;
    if (const auto* number = std::get_if<double>(&value)) return Number(*number);
    return std::get<bool>(value);
}

// A setting's entry: the engine's name for it and its value in force, a flag by its name where
// it has names.
TReportEntry SettingEntry(const TSettingRule& rule, const TResolution& resolution) {
    // The rule reads from both the settings and the geometry, so a reported value can be a derived
    // one.
    const TSettingValue value = rule.read(resolution.settings, resolution.geometry);
    // False picks name 0 and true name 1. If the name for the current value is null, the flag
    // falls through and is reported as a plain bool.
    if (const bool* flag = std::get_if<bool>(&value); flag && rule.reportNames[*flag ? 1 : 0])
        return {rule.property.c_str(), std::string(rule.reportNames[*flag ? 1 : 0])};
    return {rule.property.c_str(), ReportValue(value)};
}

// The place is needed only for sorting and is dropped when the entry joins the report.
struct TPlacedEntry {
    int place;
    TReportEntry entry;
};

// The settings whose places are in [from, to), in the order of their places.
std::vector<TPlacedEntry> SettingEntries(const TResolution& resolution, int from, int to) {
    // The upper end is excluded, so two calls that meet at kReportGeometry never report a setting
    // twice. A rule with a negative place is outside a range that starts at 0.
    std::vector<TPlacedEntry> entries;
    for (const TSettingRule& rule : SettingRules())
        if (rule.reportPlace >= from && rule.reportPlace < to)
            entries.push_back({rule.reportPlace, SettingEntry(rule, resolution)});
    return entries;
}

// Sorts only the entries handed in; what the report already holds stays in front of them.
void AppendInPlaceOrder(std::vector<TReportEntry>& report, std::vector<TPlacedEntry> entries) {
    // The stable sort keeps entries with equal places in the order they were added, so the
    // report's order does not vary between runs.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TPlacedEntry& a, const TPlacedEntry& b) { return a.place < b.place; });
    for (TPlacedEntry& placed : entries)
        report.push_back(std::move(placed.entry));
}

} // namespace

// The order of the steps is the order of the keys: settings placed before kReportGeometry, derived
// geometry, the other settings mixed with the print choices, warnings, and last the source of the
// depth picture.
std::vector<TReportEntry> GeometryReport(const TPreparedJob& job, const TPrintChoices& print,
                                         const TSpelling& spelling) {
    const TStereogramGeometry& g = job.resolution.geometry;
    std::vector<TReportEntry> report;
    AppendInPlaceOrder(report, SettingEntries(job.resolution, 0, kReportGeometry));
    // The doubles pass through Number because they may be infinite or NaN; the whole numbers
    // cannot be. The separation table is copied into a vector of 256 values, so the report does
    // not refer back to the job.
    report.insert(report.end(),
                  {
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
                      {"SeparationTable", std::vector<std::int32_t>(g.SeparationTable.begin(),
                                                                    g.SeparationTable.end())},
                  });
    // The print choices, among the settings reported with them.
    std::vector<TPlacedEntry> printed =
        SettingEntries(job.resolution, kReportGeometry, std::numeric_limits<int>::max());
    // These are added before sorting, so each lands at its own place among the settings. Without a
    // paper name the key stays, with an empty value in place of an empty string.
    printed.push_back(
        {kReportPaper,
         {"Paper", print.paperName.empty() ? TReportValue{} : TReportValue{print.paperName}}});
    printed.push_back({kReportFit, {"Fit", print.fit}});
    printed.push_back({kReportGuides, {"Guides", std::string(GuidesName(print.guides))}});
    AppendInPlaceOrder(report, std::move(printed));
    // Added even when there are no problems, as an empty list.
    report.push_back({"Warnings", Problems(job.resolution, spelling)});
    // These keys appear only when the job made its depth picture itself, and the font only when it
    // was made from text. A reader must therefore allow for their absence.
    if (job.made.made) {
        report.push_back({"DepthSource", std::string(job.made.fromText ? "text" : "model")});
        report.push_back({"DepthWidth", job.made.width});
        report.push_back({"DepthHeight", job.made.height});
        if (job.made.fromText) report.push_back({"Font", job.made.font});
    }
    return report;
}

} // namespace dotforge::job
