#pragma once

#include "CommandFacts.h"

#include <string>

namespace dotforge::cli::docs {

// dotforge-cli(1): every command and option as --help describes it, the exit statuses and the
// examples.
std::string CliManPage(const TProgramFacts& program, const std::string& version);

// dotforge(1): the window program's options and the settings its fields take, from the engine's
// description of them.
std::string WindowManPage(const std::string& version);

} // namespace dotforge::cli::docs
