// The geometry drawing against the engine: its curve is the engine's separation table, each of
// the settings' problems is marked, and settings at the edges of their ranges still give a
// drawing of finite shapes.

#include "plot/GeometryDrawing.h"
#include "plot/RasterDrawing.h"

#include "engine/Resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace dotforge::plot {
namespace {

// Returns the first path with this name, or null when there is none. The pointer leads into the
// drawing's own shapes, so it is valid only while the drawing lives and its shape list is
// unchanged.
const TPath* Named(const TDrawing& drawing, const std::string& name) {
    for (const TShape& shape : drawing.shapes)
        if (const auto* path = std::get_if<TPath>(&shape); path && path->name == name) return path;
    return nullptr;
}

// Collects the names of the paths that mark problems. Being a set, it counts a problem once even
// if several paths share its name, and it ignores marks that are not paths.
std::set<std::string> MarkNames(const TDrawing& drawing) {
    std::set<std::string> names;
    for (const TShape& shape : drawing.shapes)
        if (const auto* path = std::get_if<TPath>(&shape);
            path && path->name.starts_with("problem-"))
            names.insert(path->name);
    return names;
}

// Checks positions only: a path's points, a circle's centre and a label's anchor. Radii, stroke
// widths and a path's values are not looked at. The last branch takes whatever is neither path nor
// circle for a label, and std::get throws if a shape is of yet another kind, so a new kind needs
// its own branch.
bool AllFinite(const TDrawing& drawing) {
    const auto finite = [](TPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (const TShape& shape : drawing.shapes) {
        if (const auto* path = std::get_if<TPath>(&shape)) {
            for (const TPoint& p : path->points)
                if (!finite(p)) return false;
        } else if (const auto* circle = std::get_if<TCircle>(&shape)) {
            if (!finite(circle->centre)) return false;
        } else if (!finite(std::get<TLabel>(shape).at)) {
            return false;
        }
    }
    return true;
}

// One set of settings to draw, with the name that a failure message shows.
struct TCase {
    const char* name;
    TSettingValues values;
};

std::vector<TCase> Cases() {
    std::vector<TCase> cases{{"initial", {}}};
    // Every case starts from fresh default values and changes only what its function sets, so the
    // cases do not build on one another and their order does not matter.
    const auto add = [&cases](const char* name, auto&& set) {
        TSettingValues values;
        set(values);
        cases.push_back({name, values});
    };
    add("300 dpi", [](TSettingValues& v) { v.DPI = 300; });
    add("near plane in front", [](TSettingValues& v) { v.Min3Ddepth = -5.0; });
    add("near plane behind the eyes", [](TSettingValues& v) { v.Min3Ddepth = -20.0; });
    add("pattern too wide", [](TSettingValues& v) {
        v.Width = 60;
        v.Max3Ddepth = 30.0;
    });
    add("near beyond far", [](TSettingValues& v) {
        v.Max3Ddepth = 5.0;
        v.Min3Ddepth = 10.0;
    });
    add("separations overflow", [](TSettingValues& v) { v.Max3Ddepth = 1e6; });
    add("oversampled", [](TSettingValues& v) {
        v.StereoType = TStereoGramType::sgtTextured;
        v.Oversampling = 8;
    });
    return cases;
}

TEST(GeometryDrawing, CurveIsTheEngineTableAndEveryProblemIsMarked) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const TResolution resolution = Resolve(c.values);
        // Stops the test before the geometry is read, since a failed resolution gives no table to
        // compare with.
        ASSERT_FALSE(resolution.failure);
        const TDrawing drawing = GeometryDrawing(resolution);
        const TPath* curve = Named(drawing, "separation");
        ASSERT_NE(curve, nullptr);
        const auto& table = resolution.geometry.SeparationTable;
        // The path carries the table's numbers beside its drawn points, so the comparison is exact
        // and free of scaling or rounding to the drawing. The copy into a vector only matches the
        // type of the path's values.
        EXPECT_EQ(curve->values, std::vector<std::int32_t>(table.begin(), table.end()));
        // The expected names come from the engine's own list of problems. Comparing whole sets
        // catches a missing mark as well as one without a problem behind it, and a case without
        // problems must have no marks.
        std::set<std::string> problems;
        for (const TViewProblem& problem : resolution.problems)
            problems.insert(std::string("problem-") + ViewProblemName(problem.kind));
        EXPECT_EQ(MarkNames(drawing), problems);
        EXPECT_TRUE(AllFinite(drawing));
    }
}

TEST(GeometryDrawing, NoGeometrySaysWhy) {
    TSettingValues values;
    // With both distances at zero the settings cannot be resolved, which the assertion below
    // confirms before the message is used.
    values.ObservDistance = 0.0;
    values.Max3Ddepth = 0.0;
    const TResolution resolution = Resolve(values);
    ASSERT_TRUE(resolution.failure);
    const TDrawing drawing = GeometryDrawing(resolution);
    EXPECT_EQ(Named(drawing, "separation"), nullptr);
    bool told = false;
    for (const TShape& shape : drawing.shapes)
        if (const auto* label = std::get_if<TLabel>(&shape))
            told |= label->text.find(resolution.failure->message) != std::string::npos;
    EXPECT_TRUE(told);
}

// Distances the writers take without a limit: the drawing leaves out what it cannot place and
// paints the rest.
TEST(GeometryDrawing, DistancesWithoutFiniteMeasure) {
    TStereogramSettings settings;
    settings.ObservDistance = std::numeric_limits<double>::infinity();
    settings.Max3Ddepth = std::numeric_limits<double>::quiet_NaN();
    // These values go through ResolveAsIs, not Resolve as in the other tests. Painting the result
    // as well shows that the shapes left in can be rasterised without an exception.
    const TDrawing drawing = GeometryDrawing(ResolveAsIs(settings));
    EXPECT_TRUE(AllFinite(drawing));
    EXPECT_NO_THROW(RasterDrawing(drawing));
}

} // namespace
} // namespace dotforge::plot
