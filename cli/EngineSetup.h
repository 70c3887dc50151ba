#pragma once

#include "DepthSource.h"
#include "Options.h"
#include "PrintOptions.h"
#include "engine/Stereogram.h"

namespace dotforge::cli {

// Pictures and settings into the engine, in the order that gives both commands the same
// geometry: the size limit first (so that a large depth picture may grow the output), the
// pictures, the settings, then the pictures fitted to the result.
// Returns what was made in place of a depth picture file, if anything.
TMadeDepth SetUpEngine(TStereogram& engine, const TPictureOptions& pictures,
                       const TSettingValues& settings, const TPrintOptions& print);

// The same with pictures already read (an empty texture is none), for many runs of one set of
// options; CheckPrintOptions is the caller's.
void SetUpEngineWith(TStereogram& engine, const TPicture& depth, const TPicture& texture,
                     const TSettingValues& settings, const TPrintOptions& print);

} // namespace dotforge::cli
