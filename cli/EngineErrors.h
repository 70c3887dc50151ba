#pragma once

#include "Options.h"
#include "engine/Errors.h"
#include "engine/StereogramTypes.h"

#include <string>

namespace dotforge::cli {

// Where in the setting up an engine error came from: the separation's writer works from
// everything written before it, so its failures have causes of their own.
enum class TFailedStep { Settings, Separation, Run };

// The engine's message, then after a colon what caused it in options a user can change:
// "Division by zero: --separation 0 leaves no pattern width". state holds the settings the
// engine would have worked with; given, what the command line set. A cause that cannot be named
// gets the settings that were in force.
std::string ExplainEngineError(const EStereogramError& error, const TStereogramSettings& state,
                               const TSettingValues& given, const TPictureOptions& pictures,
                               TFailedStep step);

} // namespace dotforge::cli
