#pragma once

#include "Options.h"
#include "PrintOptions.h"

namespace dotforge::cli {

// Each returns the exit status of a successful run and throws on failure: EUsageError for a
// command line that cannot work, anything else for a failed run.
int RunRender(const TRenderOptions& options, const TSettingValues& settings,
              const TPrintOptions& print);
int RunGeometry(const TPictureOptions& pictures, const TSettingValues& settings,
                const TPrintOptions& print);

} // namespace dotforge::cli
