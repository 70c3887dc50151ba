#pragma once

#include "Options.h"
#include "PrintOptions.h"

#include <iostream>

namespace dotforge::cli {

// Each returns the exit status of a successful run and throws on failure: EUsageError for a
// command line that cannot work, anything else for a failed run.
// What the render has to say besides its picture goes to `notes`.
int RunRender(const TRenderOptions& options, const TSettingValues& settings,
              const TPrintOptions& print, std::ostream& notes = std::cerr);
int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings,
                const TPrintOptions& print);

} // namespace dotforge::cli
