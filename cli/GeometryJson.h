#pragma once

#include "PrintOptions.h"
#include "engine/Stereogram.h"

#include <string>

namespace dotforge::cli {

// The engine's settings and derived geometry as one JSON object, one key a line. Doubles are
// written in their shortest form that reads back to the same bits.
// The print choices follow the geometry.
std::string GeometryJson(const TStereogram& engine, const TPrintOptions& print);

} // namespace dotforge::cli
