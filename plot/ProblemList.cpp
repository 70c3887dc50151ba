// The problems in a few Spanish words each, below the drawing; the marks above show where.

#include "PlotParts.h"

#include "engine/Viewability.h"

namespace dotforge::plot {
namespace {

// Picks the sentence by kind and fills in the numbers from the problem's facts. Two kinds have two
// possible causes, and a flag in the facts chooses between their sentences.
std::string Caption(const TViewProblem& problem) {
    const TViewFacts& f = problem.facts;
    switch (problem.kind) {
    case TViewProblemKind::NoFarPattern:
        return f.farPlaneInFront ? "El plano lejano está delante de la imagen: no queda patrón"
                                 : "El plano lejano no deja patrón: 0 píxeles o menos";
    case TViewProblemKind::PatternTooWide:
        return "El patrón se repite cada " + InchesText(f.farRepeat) +
               " px: más que el ancho de la imagen (" + std::to_string(f.width) + " px)";
    case TViewProblemKind::SeparationsOverflow:
        return "Las separaciones desbordan los 32 bits: las profundidades no pueden pasar de " +
               InchesText(f.reachInches) + " pulg.";
    case TViewProblemKind::SeparationsNotFalling:
        return f.nearBeyondFar ? "El plano cercano está más lejos que el lejano"
                               : "La separación no baja de lejos a cerca en el nivel " +
                                     std::to_string(f.level);
    case TViewProblemKind::NearPlaneInFront:
        return "El plano cercano está delante de la imagen";
    case TViewProblemKind::NearPlaneBehindViewer:
        return "El plano cercano está detrás de los ojos";
    case TViewProblemKind::NarrowTexture:
        return "La textura (" + std::to_string(f.textureWidth) +
               " px) es más estrecha que el patrón (" + std::to_string(f.patternWidth) +
               " px): pueden verse costuras";
    }
    // Reached only by a kind that has no case above; it then shows its plain name instead of a
    // sentence.
    return ViewProblemName(problem.kind);
}

} // namespace

// Draws exactly one of three things: the failure, the line saying that all is well, or the list.
void AddProblemList(TDrawing& drawing, const TArea& area, const TResolution& resolution) {
    // This is the baseline of the first line, so the 16 units leave room for the height of its
    // letters.
    double y = area.top + 16;
    // Tested before the problems, so an empty list is never reported as good news when there is no
    // geometry at all.
    if (resolution.failure) {
        drawing.Add(Text({area.left, y},
                         "Estos ajustes no dan geometría: " + resolution.failure->message, 13,
                         colours::kWarning, TAnchor::Start, true));
        return;
    }
    if (resolution.problems.empty()) {
        drawing.Add(Text({area.left, y}, "El estereograma se puede ver con estos ajustes", 13,
                         colours::kFine, TAnchor::Start, true));
        return;
    }
    // Each problem takes 20 units and nothing is cut at the area's bottom: five problems put the
    // last baseline at area.top + 96, and the area must be tall enough for that.
    for (const TViewProblem& problem : resolution.problems) {
        const bool warning = problem.severity == TViewSeverity::Warning;
        const std::string lead = warning ? "Aviso: " : "Nota: ";
        // The disc has the problem's mark colour, which ties the line to its mark in the chart. It
        // reaches from area.left to area.left + 10, and the words start 6 units after it.
        drawing.Add(TCircle{{area.left + 5, y - 4.5}, 5, MarkColour(problem), std::nullopt});
        drawing.Add(Text({area.left + 16, y}, lead + Caption(problem), 13, MarkColour(problem),
                         TAnchor::Start, warning));
        y += 20;
    }
}

} // namespace dotforge::plot
