// The view from above. Depth runs from left to right: the eyes, the picture plane at 0, and the
// planes behind it; across runs the picture's width. One scale serves both directions, so that
// the angles are the true ones.

#include "PlotParts.h"

#include "engine/SettingLimits.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace dotforge::plot {
namespace {

constexpr double kLabelSize = 13;

struct TScale {
    double originX = 0; // where 0 inches lies across
    double centreY = 0;
    double pixelsPerInch = 1;

    TPoint At(double depthInches, double acrossInches) const {
        return {originX + depthInches * pixelsPerInch, centreY - acrossInches * pixelsPerInch};
    }
};

struct TDistances {
    double view = 0; // eyes in front of the picture
    double nearPlane = 0;
    double farPlane = 0;
    double halfWidth = 0; // half the picture's width
};

TScale ScaleFor(const TArea& area, const TDistances& d) {
    const double first = std::min({-d.view, d.nearPlane, d.farPlane, 0.0});
    const double last = std::max({-d.view, d.nearPlane, d.farPlane, 0.0});
    const double across = 2 * std::max(d.halfWidth, double(limits::kEyeSeparationInches) / 2);
    const double span = last - first > 0 ? last - first : 1;
    const double scale = std::min(area.width / span, area.height / across);
    const double used = span * scale;
    return {area.left + (area.width - used) / 2 - first * scale, area.top + area.height / 2, scale};
}

// The first of these problems found, or nullptr.
const TViewProblem* PlaneProblem(const TResolution& resolution,
                                 std::initializer_list<TViewProblemKind> kinds) {
    for (const TViewProblemKind kind : kinds)
        if (const TViewProblem* problem = FindProblem(resolution.problems, kind)) return problem;
    return nullptr;
}

// A plane seen edge on, as tall as the picture, with its name and distance above it on a row of
// its own, so that planes close together keep their names apart.
void AddPlane(TDrawing& drawing, const TArea& area, const TScale& scale, const TDistances& d,
              double at, TStroke stroke, const std::string& caption, int row,
              const std::string& name, const TViewProblem* problem = nullptr) {
    if (problem) stroke.colour = MarkColour(*problem);
    const TPoint top = scale.At(at, d.halfWidth);
    TPath plane = Line(top, scale.At(at, -d.halfWidth), stroke);
    plane.name = name;
    drawing.Add(plane);
    if (problem) drawing.Add(Mark(*problem, scale.At(at, 0)));
    const double y = area.top - 12 - 18 * row;
    drawing.Add(Line({top.x, top.y - 4}, {top.x, y + 4}, {colours::kGrid, 1, false}));
    const double width = TextWidth(caption, kLabelSize);
    drawing.Add(Text({CentreWithin(top.x, width, area.left, area.Right()), y}, caption, kLabelSize,
                     stroke.colour, TAnchor::Middle));
}

void AddEyes(TDrawing& drawing, const TScale& scale, const TDistances& d) {
    const double half = double(limits::kEyeSeparationInches) / 2;
    for (const double across : {half, -half}) {
        const TPoint eye = scale.At(-d.view, across);
        drawing.Add(TCircle{eye, 7, TColour{255, 255, 255}, TStroke{colours::kInk, 1.5}});
        drawing.Add(TCircle{eye, 3, colours::kInk, std::nullopt});
    }
    const TPoint below = scale.At(-d.view, -half);
    drawing.Add(
        Text({below.x, below.y + 24}, "Ojos", kLabelSize, colours::kInk, TAnchor::Middle, true));
    drawing.Add(Text({below.x, below.y + 40},
                     InchesText(double(limits::kEyeSeparationInches)) + " pulg.", 11,
                     colours::kMuted, TAnchor::Middle));
}

// Each eye looks at the point straight ahead on the plane; where the two lines cross the
// picture, they are one pattern apart.
void AddSightLines(TDrawing& drawing, const TScale& scale, const TDistances& d, double plane,
                   TColour colour) {
    const double half = double(limits::kEyeSeparationInches) / 2;
    const TPoint target = scale.At(plane, 0);
    for (const double across : {half, -half}) {
        drawing.Add(Line(scale.At(-d.view, across), target, {colour, 1.2, false}));
        if (plane + d.view == 0) continue;
        const double onPicture = across * plane / (plane + d.view);
        drawing.Add(TCircle{scale.At(0, onPicture), 3, colour, std::nullopt});
    }
    drawing.Add(TCircle{target, 3.5, colour, std::nullopt});
}

// A measure below the drawing, from one depth to another, with its words in the middle.
void AddMeasure(TDrawing& drawing, const TArea& area, const TScale& scale, double from, double to,
                double y, const std::string& caption, TColour colour) {
    const double x0 = scale.At(from, 0).x;
    const double x1 = scale.At(to, 0).x;
    const TStroke stroke{colour, 1, false};
    drawing.Add(Line({x0, y}, {x1, y}, stroke));
    for (const double x : {x0, x1})
        drawing.Add(Line({x, y - 5}, {x, y + 5}, stroke));
    const double width = TextWidth(caption, 12);
    drawing.Add(Text({CentreWithin((x0 + x1) / 2, width, area.left, area.Right()), y + 16}, caption,
                     12, colour, TAnchor::Middle));
}

} // namespace

void AddViewDiagram(TDrawing& drawing, const TArea& area, const TResolution& resolution) {
    const TStereogramSettings& s = resolution.settings;
    const TDistances d{s.ObservDistance, s.Min3Ddepth, s.Max3Ddepth,
                       s.DPI > 0 ? s.Width / 2.0 / s.DPI : 0};
    drawing.Add(Text({area.left, area.top - 66}, "Vista desde arriba (a escala)", 15, colours::kInk,
                     TAnchor::Start, true));
    if (!std::isfinite(d.view) || !std::isfinite(d.nearPlane) || !std::isfinite(d.farPlane)) {
        drawing.Add(Text({area.left, area.top + 20}, "Distancias sin medida finita", kLabelSize,
                         colours::kWarning));
        return;
    }
    // Room below for the measures.
    // Room below for the measures, and beside for the eyes' words.
    const TArea plan{area.left + 36, area.top, area.width - 56, area.height - 80};
    const TScale scale = ScaleFor(plan, d);

    const double nearest = std::min(d.nearPlane, d.farPlane);
    const double farthest = std::max(d.nearPlane, d.farPlane);
    const TPoint bandTop = scale.At(nearest, d.halfWidth);
    const TPoint bandBottom = scale.At(farthest, -d.halfWidth);
    drawing.Add(
        Rectangle({bandTop.x, bandTop.y, bandBottom.x - bandTop.x, bandBottom.y - bandTop.y},
                  colours::kDepthBand, 0.8));

    AddSightLines(drawing, scale, d, d.farPlane, colours::kFarPlane);
    AddSightLines(drawing, scale, d, d.nearPlane, colours::kNearPlane);

    AddPlane(drawing, area, scale, d, 0, {colours::kInk, 3, false}, "Imagen", 0, "picture-plane");
    AddPlane(drawing, area, scale, d, d.nearPlane, {colours::kNearPlane, 2, true},
             "Plano cercano " + InchesText(d.nearPlane) + " pulg.", 1, "near-plane",
             PlaneProblem(resolution, {TViewProblemKind::NearPlaneInFront,
                                       TViewProblemKind::NearPlaneBehindViewer}));
    AddPlane(drawing, area, scale, d, d.farPlane, {colours::kFarPlane, 2, true},
             "Plano lejano " + InchesText(d.farPlane) + " pulg.", 2, "far-plane",
             PlaneProblem(resolution, {TViewProblemKind::NoFarPattern}));
    AddEyes(drawing, scale, d);

    const double below = plan.Bottom() + 22;
    AddMeasure(drawing, area, scale, -d.view, 0, below,
               "Distancia de observación " + InchesText(d.view) + " pulg.", colours::kInk);
    AddMeasure(drawing, area, scale, nearest, farthest, below + 34,
               "Profundidad 3D " + InchesText(farthest - nearest) + " pulg.", colours::kFarPlane);
}

} // namespace dotforge::plot
