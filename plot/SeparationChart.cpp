// The separation table against the depth level: the pattern width that each grey level of the
// depth picture gets, from the far plane (level 0) to the near one (255).

#include "PlotParts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dotforge::plot {
namespace {

constexpr int kLevels = 256;

struct TAxis {
    double low = 0, high = 1, step = 1;
};

// Round steps of 1, 2 or 5 times a power of ten, about five of them over the range.
TAxis NiceAxis(double low, double high) {
    // Equal ends, as from a table of zeros, get a range of 1; otherwise the logarithm of zero and
    // a division by zero would follow.
    if (!(high > low)) high = low + 1;
    const double rough = (high - low) / 5;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    double step = power;
    // Takes the first round step that is not below the rough one. For 0 to 138 the rough step is
    // 27.6 and the power 10; 10 and 20 are too small, so the step is 50.
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    // Both ends move outwards to whole steps, so the data always fits: 0 to 138 becomes 0 to 150,
    // and a low of -30 would become -50.
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// Maps a level and a separation to a point of the drawing. Levels 0 and 255 fall exactly on the
// left and right edges, hence the division by kLevels - 1; y grows downwards, so values are taken
// off the bottom. NiceAxis keeps high above low, which the division needs.
struct TPlotFrame {
    TArea area;
    TAxis y;
    TPoint At(double level, double value) const {
        return {area.left + level * area.width / (kLevels - 1),
                area.Bottom() - (value - y.low) * area.height / (y.high - y.low)};
    }
};

// A width a problem is about, drawn across the chart in the problem's colour.
struct TReference {
    double value;
    std::string caption;
    // Not owned: it is what FindProblem returned for the resolution, and AddMarks reads the line's
    // colour through it.
    const TViewProblem* problem;
};

std::vector<TReference> References(const TResolution& resolution) {
    const TStereogramSettings& s = resolution.settings;
    // Widths in pixels are multiplied to match the table: at an oversampling of 4, an image of 800
    // pixels is drawn at 3200. Values below 1 count as 1.
    std::vector<TReference> references;
    // The table counts oversampled columns.
    const double columns = std::max(1, s.Oversampling);
    // A width becomes a reference only when its problem is present. Otherwise a wide image would
    // stretch the axis and flatten the curve for nothing.
    if (const TViewProblem* p = FindProblem(resolution.problems, TViewProblemKind::PatternTooWide))
        references.push_back({double(s.Width) * columns,
                              "Ancho de la imagen " + std::to_string(s.Width) + " px", p});
    if (const TViewProblem* p = FindProblem(resolution.problems, TViewProblemKind::NarrowTexture))
        references.push_back(
            {double(p->facts.textureWidth) * columns,
             "Ancho de la textura " + std::to_string(p->facts.textureWidth) + " px", p});
    return references;
}

void AddGrid(TDrawing& drawing, const TPlotFrame& frame) {
    const TArea& a = frame.area;
    // Repeated addition can drift slightly past the top value. The extra half step keeps the top
    // line in spite of that and is too small to let in another one.
    for (double value = frame.y.low; value <= frame.y.high + frame.y.step / 2;
         value += frame.y.step) {
        const double y = frame.At(0, value).y;
        drawing.Add(Line({a.left, y}, {a.Right(), y}, {colours::kGrid, 1, false}));
        drawing.Add(Text({a.left - 8, y + 4}, std::to_string(std::lround(value)), 11,
                         colours::kMuted, TAnchor::End));
    }
    // The last tick is 255 rather than 256, because that is the highest level and the right edge
    // of the frame.
    for (const int level : {0, 64, 128, 192, 255}) {
        const double x = frame.At(level, 0).x;
        drawing.Add(Line({x, a.Bottom()}, {x, a.Bottom() + 5}, {colours::kMuted, 1, false}));
        drawing.Add(Text({x, a.Bottom() + 18}, std::to_string(level), 11, colours::kMuted,
                         TAnchor::Middle));
    }
    drawing.Add(Line({a.left, a.Bottom()}, {a.Right(), a.Bottom()}, {colours::kInk, 1.2, false}));
    drawing.Add(Line({a.left, a.top}, {a.left, a.Bottom()}, {colours::kInk, 1.2, false}));
}

void AddCurve(TDrawing& drawing, const TPlotFrame& frame, const TResolution& resolution) {
    const auto& table = resolution.geometry.SeparationTable;
    const bool wraps =
        FindProblem(resolution.problems, TViewProblemKind::SeparationsOverflow) != nullptr;
    TPath curve;
    curve.name = "separation";
    // With overflowing separations the whole curve takes the warning colour.
    curve.stroke = TStroke{wraps ? colours::kWarning : colours::kCurve, 2.2, false};
    for (int level = 0; level < kLevels; ++level) {
        // The points are positions in the drawing, while the values keep the table's own numbers
        // at the same index.
        curve.points.push_back(frame.At(level, table[level]));
        curve.values.push_back(table[level]);
    }
    drawing.Add(curve);
    const TPoint far = frame.At(0, table[0]);
    const TPoint near = frame.At(kLevels - 1, table[kLevels - 1]);
    drawing.Add(TCircle{far, 4, colours::kFarPlane, std::nullopt});
    drawing.Add(TCircle{near, 4, colours::kNearPlane, std::nullopt});
    // The curve falls from far to near, so the far end's words go above it and the near end's
    // below, unless that leaves the chart; the axis leaves room above the highest value.
    const std::string unit = resolution.settings.Oversampling > 1 ? " col." : " px";
    const TArea& a = frame.area;
    // With the chart's top at 100 and the far point at 115, the label would sit at 105, which is
    // not below 108, so it goes under the point at 135.
    drawing.Add(Text({far.x + 8, far.y - 10 > a.top + 8 ? far.y - 10 : far.y + 20},
                     "lejos " + std::to_string(table[0]) + unit, 12, colours::kFarPlane,
                     TAnchor::Start, true));
    // The same test at the other end: with the bottom at 400 and the near point at 380, 402 is too
    // low and the label moves up to 370.
    drawing.Add(Text({near.x - 8, near.y + 22 < a.Bottom() - 4 ? near.y + 22 : near.y - 10},
                     "cerca " + std::to_string(table[kLevels - 1]) + unit, 12, colours::kNearPlane,
                     TAnchor::End, true));
}

void AddMarks(TDrawing& drawing, const TPlotFrame& frame, const TResolution& resolution,
              const std::vector<TReference>& references) {
    for (const TReference& reference : references) {
        // Only the y of the point is used, so any level would do; the line spans the full width of
        // the frame.
        const double y = frame.At(0, reference.value).y;
        const TColour colour = MarkColour(*reference.problem);
        drawing.Add(Line({frame.area.left, y}, {frame.area.Right(), y}, {colour, 1.8, true}));
        drawing.Add(
            Text({frame.area.Right() - 4, y - 6}, reference.caption, 11, colour, TAnchor::End));
    }
    const auto& table = resolution.geometry.SeparationTable;
    for (const TViewProblem& problem : resolution.problems) {
        // Stays -1 when a problem has no place on the curve, and then no mark is drawn.
        int level = -1;
        bool named = true;
        switch (problem.kind) {
        case TViewProblemKind::NoFarPattern:
            level = 0;
            named = false; // marked on the far plane
            break;
        case TViewProblemKind::PatternTooWide:
        case TViewProblemKind::NarrowTexture:
            level = 0;
            break;
        case TViewProblemKind::SeparationsOverflow:
            level = kLevels - 1;
            break;
        case TViewProblemKind::SeparationsNotFalling:
            // The level is used as an index into the table below, so it is clamped to 0..255
            // first.
            level = problem.facts.nearBeyondFar ? kLevels - 1
                                                : std::clamp(problem.facts.level, 0, kLevels - 1);
            break;
        case TViewProblemKind::NearPlaneInFront:
        case TViewProblemKind::NearPlaneBehindViewer: {
            // Marked on the near plane; here, where the separations stop being widths.
            const auto* spent =
                std::find_if(table.begin(), table.end(),
                             [](std::int32_t separation) { return separation <= 0; });
            // Takes the first level whose separation is zero or less. If every separation is
            // positive, the level stays -1 and this problem gets no mark in the chart.
            if (spent != table.end()) level = int(spent - table.begin());
            named = false;
            break;
        }
        }
        if (level >= 0) drawing.Add(Mark(problem, frame.At(level, table[level]), named));
    }
}

} // namespace

// Works out the value range first, because the grid, the curve and the marks all share one frame.
// The two headings are placed 66 and 22 units above the area, so the caller must leave that space
// free.
void AddSeparationChart(TDrawing& drawing, const TArea& area, const TResolution& resolution) {
    drawing.Add(Text({area.left, area.top - 66}, "Ancho del patrón por nivel", 15, colours::kInk,
                     TAnchor::Start, true));
    const TStereogramSettings& s = resolution.settings;
    std::string unit = "píxeles";
    if (s.Oversampling > 1)
        unit = "columnas sobremuestreadas (" + std::to_string(s.Oversampling) + " por píxel)";
    drawing.Add(Text({area.left, area.top - 22}, unit, 12, colours::kMuted));

    const auto& table = resolution.geometry.SeparationTable;
    const std::vector<TReference> references = References(resolution);
    // Zero is always on the axis, and negative separations pull the low end further down. The
    // references raise the high end so that their lines stay inside the frame.
    double low = std::min(0.0, double(*std::min_element(table.begin(), table.end())));
    double high = *std::max_element(table.begin(), table.end());
    for (const TReference& reference : references)
        high = std::max(high, reference.value);
    // The margins leave 48 units on the left for the axis numbers, 8 on the right, and 48 below
    // for the ticks and the caption. The 15 percent of headroom turns a range of 0 to 120 into
    // 138, which NiceAxis rounds up to 150.
    const TPlotFrame frame{{area.left + 48, area.top, area.width - 56, area.height - 48},
                           NiceAxis(low, high + (high - low) * 0.15)};
    // Shapes added later are painted over earlier ones: the grid lies lowest, then the curve, then
    // the marks.
    AddGrid(drawing, frame);
    AddCurve(drawing, frame, resolution);
    AddMarks(drawing, frame, resolution, references);
    drawing.Add(Text({frame.area.left + frame.area.width / 2, area.Bottom() - 4},
                     "Nivel de profundidad (0 = plano lejano, 255 = cerca)", 12, colours::kInk,
                     TAnchor::Middle));
}

} // namespace dotforge::plot
