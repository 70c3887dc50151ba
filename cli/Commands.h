#pragma once

#include "Options.h"
#include "PrintOptions.h"

#include <iostream>
#include <string>

namespace dotforge::cli {

// Each returns the exit status of a successful run and throws on failure: EUsageError for a
// command line that cannot work, anything else for a failed run.
// What the render has to say besides its picture goes to `notes`.
int RunRender(const TRenderOptions& options, const TSettingValues& settings,
              const TPrintOptions& print, std::ostream& notes = std::cerr);
// plot: where to draw the geometry as well (.svg or .png), or empty.
int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings,
                const TPrintOptions& print, const std::string& plot = {});

} // namespace dotforge::cli
