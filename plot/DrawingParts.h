#pragma once

// What the parts of the geometry plot share: their colours, the shapes they are made of, and how
// they write numbers.

#include "plot/Drawing.h"

#include "engine/Viewability.h"

#include <string>
#include <vector>

namespace dotforge::plot {

namespace colours {
inline constexpr TColour kInk{33, 37, 41};
inline constexpr TColour kMuted{108, 117, 125};
inline constexpr TColour kGrid{226, 230, 234};
inline constexpr TColour kFarPlane{13, 90, 200};
inline constexpr TColour kNearPlane{25, 135, 84};
inline constexpr TColour kDepthBand{214, 230, 250};
inline constexpr TColour kSight{230, 120, 20};
inline constexpr TColour kCurve{13, 90, 200};
inline constexpr TColour kWarning{210, 40, 55};
inline constexpr TColour kNote{200, 120, 0};
inline constexpr TColour kFine{25, 135, 84};
} // namespace colours

// A rectangle of the drawing that one part fills.
struct TArea {
    double left = 0, top = 0, width = 0, height = 0;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

TPath Line(TPoint from, TPoint to, TStroke stroke);
TPath Rectangle(const TArea& area, TColour fill, double opacity = 1);
// A closed polygon close enough to a circle at any size the plot uses.
TPath Ring(TPoint centre, double radius, TStroke stroke);
TLabel Text(TPoint at, std::string text, double size, TColour colour,
            TAnchor anchor = TAnchor::Start, bool bold = false);
// A guess of a label's width, for keeping labels inside their area: DejaVu Sans averages a
// little over half its size per character.
double TextWidth(const std::string& text, double size);
// The x that keeps a label of this width, anchored in the middle, between left and right.
double CentreWithin(double x, double width, double left, double right);

// Inches as the plot shows them: at most two decimals, without trailing zeros.
std::string InchesText(double inches);
// A problem of this kind among those of the settings, or nullptr.
const TViewProblem* FindProblem(const std::vector<TViewProblem>& problems, TViewProblemKind kind);
// The colour a problem is marked in: warnings red, notes amber.
TColour MarkColour(const TViewProblem& problem);
// The name a problem's mark carries in the drawing: "problem-near-plane-in-front".
std::string MarkName(const TViewProblem& problem);
// A ring around where a problem shows, in its colour; named (MarkName) for the first mark of a
// problem only, so that names stay unique.
TPath Mark(const TViewProblem& problem, TPoint at, bool named = true);

} // namespace dotforge::plot
