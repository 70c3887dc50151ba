// The geometry report takes its settings from the setting rules: each in its place among the
// derived geometry and the print choices, with the value in force in its report type.

#include "job/GeometryReport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dotforge::job {
namespace {

// A linear search in which the first match wins. A missing key throws with its name, so a lookup
// fails with the key in the message. The result refers into the vector passed in, so that vector
// must outlive it; the callers below pass named vectors.
const TReportEntry& Entry(const std::vector<TReportEntry>& report, const std::string& key) {
    for (const TReportEntry& entry : report)
        if (key == entry.key) return entry;
    throw std::runtime_error("no entry " + key);
}

TEST(GeometryReport, SettingsInTheirPlacesAmongTheGeometryAndThePrintChoices) {
    TRenderRequest request;
    request.settings.CrossEyed = true;
    request.settings.Paper = PaperNamed("a4");
    request.settings.DPI = 100;
    request.settings.StereoType = TStereoGramType::sgtRandomDotTextured;
    TPrintChoices print;
    // The sheet is given twice, as a paper in the settings and as a name in the print choices.
    // Both stand for a4 here, so the two agree.
    print.paperName = "a4";
    print.guides = TGuidesPlace::Bottom;
    const TPreparedJob job = Prepare(request);
    const std::vector<TReportEntry> report = GeometryReport(job, print, KeywordSpelling());

    // The keys are gathered in report order and compared as one list, so a missing, added, doubled
    // or moved entry fails the test. A new report entry needs its key in the list at the same
    // place.
    std::vector<std::string> keys;
    for (const TReportEntry& entry : report)
        keys.emplace_back(entry.key);
    const std::vector<std::string> expected{"Width",
                                            "Height",
                                            "DPI",
                                            "Oversampling",
                                            "ObservDistance",
                                            "Max3Ddepth",
                                            "Min3Ddepth",
                                            "Separation",
                                            "StereoType",
                                            "Blur",
                                            "RandomDotColor",
                                            "DotIntensity",
                                            "EyeSeparationPx",
                                            "EyeSeparationOs",
                                            "ViewDistancePx",
                                            "FarDepthPx",
                                            "NearDepthPx",
                                            "PatternWidth",
                                            "PatternWidthOs",
                                            "PatternHeight",
                                            "RowShift",
                                            "WidthOs",
                                            "CenterStart",
                                            "PatternPhase",
                                            "DepthOffsetX",
                                            "DepthOffsetY",
                                            "BlurDivisor",
                                            "SeparationTable",
                                            "SizeLimit",
                                            "Paper",
                                            "Fit",
                                            "Guides",
                                            "CrossEyed",
                                            "Warnings"};
    EXPECT_EQ(keys, expected);

    // The values in force are those of the prepared job. The request set no Width, so there is
    // nothing in it to compare the reported width with.
    const TStereogramSettings& s = job.resolution.settings;
    using TType = TReportValue::TType;
    // A report value keeps a whole number, a number, a name and a flag in separate members. The
    // type tells which one to read, so it is checked beside the value.
    EXPECT_EQ(Entry(report, "Width").value.type, TType::Whole);
    EXPECT_EQ(Entry(report, "Width").value.whole, s.Width);
    EXPECT_EQ(Entry(report, "DPI").value.whole, 100);
    // Separation stands among the settings in the report, but its expected value comes from the
    // derived geometry and not from the settings.
    EXPECT_EQ(Entry(report, "Separation").value.whole, job.resolution.geometry.Separation);
    EXPECT_EQ(Entry(report, "StereoType").value.type, TType::Whole);
    // The kind of stereogram is reported as the ordinal of its enumerator, a whole number, and not
    // as its name.
    EXPECT_EQ(Entry(report, "StereoType").value.whole,
              Ordinal(TStereoGramType::sgtRandomDotTextured));
    EXPECT_EQ(Entry(report, "ObservDistance").value.type, TType::Number);
    EXPECT_EQ(Entry(report, "ObservDistance").value.number, s.ObservDistance);
    EXPECT_EQ(Entry(report, "SizeLimit").value.type, TType::Name);
    // The request does not set Large itself, yet the limit in force is the large one. The default
    // request further down reports classic under the same key.
    EXPECT_EQ(Entry(report, "SizeLimit").value.name, "large");
    EXPECT_EQ(Entry(report, "CrossEyed").value.type, TType::Flag);
    EXPECT_TRUE(Entry(report, "CrossEyed").value.flag);
    EXPECT_EQ(Entry(report, "Paper").value.name, "a4");
    EXPECT_EQ(Entry(report, "Guides").value.name, "bottom");

    // A default request with default print choices covers the other outcomes: the classic limit
    // and no paper.
    const std::vector<TReportEntry> classic =
        GeometryReport(Prepare(TRenderRequest{}), TPrintChoices{}, KeywordSpelling());
    EXPECT_EQ(Entry(classic, "SizeLimit").value.name, "classic");
    // Without a paper the entry stays in the report with the type Null. Were it left out, Entry
    // would throw here.
    EXPECT_EQ(Entry(classic, "Paper").value.type, TType::Null);
}

} // namespace
} // namespace dotforge::job
