#pragma once

#include "engine/StereogramTypes.h"

#include <cstdint>

// The viewing geometry, derived from the settings in the engine's exact arithmetic.
namespace dotforge::geometry {

// Stores each value as soon as it is computed: when a division fails, the values before it keep
// their new values and the later ones their old values.
void Compute(const TStereogramSettings& settings, TStereogramGeometry& geometry);

// Fills the separation table from the derived values; raises when a level's division fails.
void BuildSeparationTable(TStereogramGeometry& geometry);

// Distance behind the picture plane, in pixels, that a depth level stands for.
std::int32_t DepthOfLevel(const TStereogramGeometry& geometry, std::int32_t level);

// The far depth, in inches cut to three decimals, whose pattern width is separation pixels:
// the inverse of the pattern-width step for the far plane.
double FarDepthForSeparation(const TStereogramSettings& settings, std::int32_t separation);

} // namespace dotforge::geometry
