#pragma once

#include "engine/Stereogram.h"
#include "engine/Viewability.h"

#include <ostream>
#include <vector>

namespace dotforge::cli {

// The problems of the engine's settings as they stand; none where the geometry fails, since the
// run then raises the engine's own error.
std::vector<TViewProblem> ViewabilityOf(const TStereogram& engine);

// One "dotforge-cli: warning: ..." (or "note: ...") line per problem. Under strict a warning
// stops the run instead: throws std::runtime_error whose message holds every warning, one a line.
void ReportViewability(const TStereogram& engine, bool strict, std::ostream& out);

} // namespace dotforge::cli
