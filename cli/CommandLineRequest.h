#pragma once

#include "CommandLineDepth.h"
#include "Options.h"
#include "PrintOptions.h"
#include "job/RenderJob.h"

#include <ostream>
#include <string>

namespace dotforge::cli {

// Choices that cannot work together, refused before any work: an EUsageError. texture is the
// -t given, empty for none.
void CheckUsage(const TSettingValues& settings, const TPrintOptions& print,
                const std::string& texture);

// The render job a command line asks for: the depth picture read from its file or to be made
// from the model or text, the texture read. Warnings about the pictures go to notes.
job::TRenderRequest RequestFor(const TPictureOptions& pictures, const TSettingValues& settings,
                               const TPrintOptions& print, std::ostream& notes);

// One "dotforge-cli: note: ..." line per size the classic limit cut down, then one "warning:"
// (or "note:") line per problem. Under strict a warning stops the run instead: throws
// std::runtime_error whose message holds every warning, one a line.
void ReportNotes(const job::TPreparedJob& job, bool strict, std::ostream& notes);

} // namespace dotforge::cli
