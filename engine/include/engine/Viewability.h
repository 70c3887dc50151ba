#pragma once

#include "engine/SettingRules.h"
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

// The numbers a problem is about; each kind sets the ones it names.
struct TViewFacts {
    // The settings in force.
    std::int32_t dpi = 0;
    std::int32_t width = 0;
    double observDistance = 0;
    double maxDepth = 0;
    double minDepth = 0;
    // SeparationsOverflow: how far from the picture, in whole inches, the depths may reach.
    double reachInches = 0;
    // NoFarPattern: the far plane lies in front of the picture rather than just behind it.
    bool farPlaneInFront = false;
    // PatternTooWide: how often the far plane repeats, in output pixels.
    double farRepeat = 0;
    // SeparationsNotFalling: near and far swapped, or else the first level out of order and its
    // separation in output pixels.
    bool nearBeyondFar = false;
    std::int32_t level = 0;
    double levelSeparation = 0;
    // NarrowTexture: the texture's width and the pattern's that the distances give, in pixels.
    std::int32_t textureWidth = 0;
    std::int32_t patternWidth = 0;
};

struct TViewProblem {
    TViewProblemKind kind;
    TViewSeverity severity;
    // The settings to change, the most direct first; each front end words the problem with
    // its own names for them.
    std::vector<TSetting> settings;
    TViewFacts facts;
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
