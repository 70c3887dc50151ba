#pragma once

#include "CommandFacts.h"

#include <string>

namespace dotforge::cli::docs {

// Completion scripts for the commands, the options, the values of the options that take a closed
// list (kinds, papers, ...) and the files each option takes, filtered by their extensions.
std::string BashCompletion(const TProgramFacts& program);
std::string ZshCompletion(const TProgramFacts& program);
std::string FishCompletion(const TProgramFacts& program);

} // namespace dotforge::cli::docs
