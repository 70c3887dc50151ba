#pragma once

#include "engine/Resolution.h"
#include "engine/StereogramTypes.h"

#include <cstdint>

// The viewing geometry, derived from the settings in the engine's exact arithmetic.
namespace dotforge::geometry {

// Stores each value as soon as it is computed: when a division fails, the values before it keep
// their new values and the later ones their old values.
// When step is given, it names the step under way, so that after a failure it names the one
// that failed.
void Compute(const TStereogramSettings& settings, TStereogramGeometry& geometry,
             TGeometryStep* step = nullptr);

// Fills the separation table from the derived values; raises when a level's division fails. When
// given, step and level name the step under way and its depth level.
void BuildSeparationTable(TStereogramGeometry& geometry, TGeometryStep* step = nullptr,
                          std::int32_t* level = nullptr);

// Distance behind the picture plane, in pixels, that a depth level stands for.
std::int32_t DepthOfLevel(const TStereogramGeometry& geometry, std::int32_t level);

// The separation at which the far plane lies infinitely far: the eyes' separation in whole pixels,
// truncated. Raises when the DPI makes it more than a whole number holds.
std::int32_t SeparationLimit(const TStereogramSettings& settings);

// The far depth, in inches cut to three decimals, whose pattern width is separation pixels:
// the inverse of the pattern-width step for the far plane.
double FarDepthForSeparation(const TStereogramSettings& settings, std::int32_t separation,
                             TGeometryStep* step = nullptr);

} // namespace dotforge::geometry
