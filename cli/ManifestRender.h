#pragma once

#include "Manifest.h"

#include <ostream>
#include <string>

namespace dotforge::cli {

// One manifest line run as `dotforge-cli render` with the line's keys as long options, in this
// thread, quietly. Throws, with the reason, when the line is not a job or the render fails; what
// the render has to say besides goes to `notes`.
void RenderManifestLine(const TManifestLine& line, std::ostream& notes);

} // namespace dotforge::cli
