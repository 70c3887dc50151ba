#pragma once

#include "DepthSource.h"
#include "Options.h"
#include "PrintOptions.h"
#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <ostream>
#include <stdexcept>

namespace dotforge::cli {

// Pictures and settings into the engine, in the order that gives every command the same
// geometry: the size limit first (so that a large depth picture may grow the output), the
// pictures, the settings, then the pictures fitted to the result.
// Returns what was made in place of a depth picture file, if anything. A texture given to a kind
// that makes its own is an EUsageError; an engine error comes out as std::runtime_error with its
// cause in options (see ExplainEngineError). Warnings about the pictures go to notes.
TMadeDepth SetUpEngine(TStereogram& engine, const TPictureOptions& pictures,
                       const TSettingValues& settings, const TPrintOptions& print,
                       std::ostream& notes);

// A depth picture larger than the output only shows its centre; keeping just that, cut where the
// engine would centre it, gives the same stereogram and lets a huge picture go before the run
// copies it into its buffers. The geometry report still shows the picture as it was given.
void CropDepthToOutput(TStereogram& engine);

// -t given to a kind that makes its own dots or texture is an EUsageError.
void CheckTextureWanted(const TSettingValues& settings, const TPictureOptions& pictures);

// An engine error raised after SetUpEngine (by the geometry or the run), with its cause.
std::runtime_error ExplainedRunError(const EStereogramError& error, const TStereogram& engine,
                                     const TSettingValues& settings,
                                     const TPictureOptions& pictures);
// The same with pictures already read (an empty texture is none), for many runs of one set of
// options; CheckPrintOptions is the caller's.
void SetUpEngineWith(TStereogram& engine, const TPicture& depth, const TPicture& texture,
                     const TSettingValues& settings, const TPrintOptions& print);

} // namespace dotforge::cli
