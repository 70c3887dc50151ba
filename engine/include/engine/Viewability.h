#pragma once

#include "engine/StereogramTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dotforge {

// Why settings that the engine renders without an error still give no stereogram one can view.
enum class TViewProblemKind {
    NoFarPattern,          // the far plane's separation is 0 pixels or below
    PatternTooWide,        // the far plane's separation is wider than the picture
    SeparationsOverflow,   // a separation's product runs past 32 bits and wraps
    SeparationsNotFalling, // a separation is not positive, or rises from far to near
    NearPlaneInFront,      // the near plane lies in front of the picture
    NearPlaneBehindViewer, // the near plane lies behind the viewer's eyes
    NarrowTexture,         // textured: the texture narrows the pattern, so seams can show
};

// A warning means no viewable stereogram; a note, a picture that can show flaws.
enum class TViewSeverity { Warning, Note };

struct TViewProblem {
    TViewProblemKind kind;
    TViewSeverity severity;
    // Plain words that name the settings to change as a command line spells them (--dpi,
    // --width, --max-depth, ...).
    std::string message;
};

// A stable lower-case name, for reports meant for programs ("pattern-too-wide").
const char* ViewProblemName(TViewProblemKind kind);

// The problems of these settings, from their geometry alone (no run needed), most severe cause
// first; empty for settings that work. geometry must be the one CheckedGeometry returns for them.
std::vector<TViewProblem> ViewabilityProblems(const TStereogramSettings& settings,
                                              const TStereogramGeometry& geometry);

// A number as the messages show it: plain decimals, the shortest that read back the same, with an
// exponent only for the very large and the very small.
std::string DistanceText(double value);

// The pattern width in output pixels that the distances and the DPI give, before a texture
// narrower than it narrows it; 0 when the geometry cannot be derived.
std::int32_t DistancesPatternWidth(const TStereogramSettings& settings);

} // namespace dotforge
