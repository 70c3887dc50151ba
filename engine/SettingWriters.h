#pragma once

// The settings' clamps as plain steps on a set of settings, without the geometry: the engine's
// writers and the resolution both apply them. Only the engine includes this header.

#include "engine/Resolution.h"
#include "engine/StereogramTypes.h"

#include <cstdint>

namespace dotforge::writers {

void Width(TStereogramSettings& s, std::int32_t value);
void Height(TStereogramSettings& s, std::int32_t value);
// The output only grows to make room for the depth picture, within the clamps.
void DepthMap(TStereogramSettings& s, const TPicture& picture);
void StereoType(TStereogramSettings& s, TStereoGramType value);
void Oversampling(TStereogramSettings& s, std::int32_t value);
void DPI(TStereogramSettings& s, std::int32_t value);
void Threads(TStereogramSettings& s, std::int32_t count);
// The far depth whose pattern is separation pixels wide, and the near depth moved before it
// where it would lie beyond; raises the arithmetic error of the far depth's step, naming the
// step in step when given.
void Separation(TStereogramSettings& s, std::int32_t value, TGeometryStep* step = nullptr);

} // namespace dotforge::writers
