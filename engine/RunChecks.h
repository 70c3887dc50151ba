#pragma once

// What a run refuses before it renders, besides the geometry, as data: the run raises it, the
// resolution reports it. Only the engine includes this header.

#include "engine/Resolution.h"

#include <optional>

namespace dotforge {

// Missing pictures and pictures of the wrong size, from the settings alone.
std::optional<TResolveFailure> InputRefusal(const TStereogramSettings& settings);
bool IsInputCheck(TRunCheck check);

// The textured kinds' tiling, from the derived geometry.
std::optional<TResolveFailure> TexturedRefusal(const TStereogramSettings& settings,
                                               const TStereogramGeometry& geometry);

} // namespace dotforge
