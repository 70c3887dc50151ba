/*
 * Builds the basic shapes and texts of the plot as plain values. The functions keep no state:
 * shapes and labels are returned, and the caller adds them to a drawing. Mark combines the others,
 * taking its shape from Ring, its colour from the problem's severity and its name from the
 * problem's kind.
 */
#include "DrawingParts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace dotforge::plot {

TPath Line(TPoint from, TPoint to, TStroke stroke) {
    TPath path;
    path.points = {from, to};
    path.stroke = stroke;
    return path;
}

TPath Rectangle(const TArea& area, TColour fill, double opacity) {
    TPath path;
    path.points = {{area.left, area.top},
                   {area.Right(), area.top},
                   {area.Right(), area.Bottom()},
                   {area.left, area.Bottom()}};
    path.closed = true;
    path.fill = fill;
    path.opacity = opacity;
    return path;
}

TPath Ring(TPoint centre, double radius, TStroke stroke) {
    // With 32 sides the edges lie at most about 0.5 % of the radius inside the true circle, some
    // 0.05 units for the radius of 10 that Mark uses.
    constexpr int kSides = 32;
    TPath path;
    for (int i = 0; i < kSides; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSides;
        path.points.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    path.closed = true;
    path.stroke = stroke;
    return path;
}

TLabel Text(TPoint at, std::string text, double size, TColour colour, TAnchor anchor, bool bold) {
    return TLabel{at, std::move(text), size, anchor, colour, bold};
}

double TextWidth(const std::string& text, double size) {
    // Counts characters, not the bytes of their UTF-8.
    const auto characters =
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // "Visión" is 7 bytes but 6 characters, so at size 10 it counts as 0.58 * 10 * 6 = 34.8 wide.
    return 0.58 * size * static_cast<double>(characters);
}

double CentreWithin(double x, double width, double left, double right) {
    // A label wider than the space is centred over it. This also keeps the bounds of the clamp in
    // order, which std::clamp requires. Otherwise x = 5 with width 40 between 0 and 100 moves to
    // 20.
    if (width >= right - left) return (left + right) / 2;
    return std::clamp(x, left + width / 2, right - width / 2);
}

std::string InchesText(double inches) {
    if (!std::isfinite(inches)) return "?";
    // to_chars, not printf: the desktop program runs in the user's locale, which may write a
    // decimal comma.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, inches, std::chars_format::fixed, 2);
    std::string shown(text, end.ptr);
    // The decimal point stops this loop, so zeros of the whole part survive: "10.00" becomes "10."
    // and then "10".
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    // A tiny negative such as -0.001 is written "-0.00" and trimmed to "-0".
    return shown == "-0" ? "0" : shown;
}

const TViewProblem* FindProblem(const std::vector<TViewProblem>& problems, TViewProblemKind kind) {
    const auto found = std::find_if(problems.begin(), problems.end(),
                                    [kind](const TViewProblem& p) { return p.kind == kind; });
    // Points into the caller's vector, so it is valid only while that vector lives and is not
    // changed.
    return found == problems.end() ? nullptr : &*found;
}

TColour MarkColour(const TViewProblem& problem) {
    return problem.severity == TViewSeverity::Warning ? colours::kWarning : colours::kNote;
}

std::string MarkName(const TViewProblem& problem) {
    return std::string("problem-") + ViewProblemName(problem.kind);
}

TPath Mark(const TViewProblem& problem, TPoint at, bool named) {
    TPath ring = Ring(at, 10, {MarkColour(problem), 2.5, false});
    if (named) ring.name = MarkName(problem);
    return ring;
}

} // namespace dotforge::plot
