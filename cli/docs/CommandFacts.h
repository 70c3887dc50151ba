#pragma once

// The command line read back from the CLI11 App the program parses with, in the terms the manual
// page and the shell completions are written in.

#include "FileNames.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace dotforge::cli::docs {

struct TOptionFacts {
    std::vector<std::string> shortNames; // "d", without the dash
    std::vector<std::string> longNames;  // "depth", without the dashes
    std::string positional;              // the name of a positional argument, else empty
    std::string value;                   // what the value is called ("N", "INCHES"); empty: a flag
    bool valueOptional = false;          // --guides[=bottom]
    std::vector<std::string> choices;    // the values it takes, where they are a closed list
    std::optional<TFileKind> files;      // the files it names
    std::string description;             // as --help says it, on one line
    bool required = false;
};

struct TCommandFacts {
    std::string name;
    std::string description;
    std::vector<TOptionFacts> options;
};

struct TProgramFacts {
    std::string name;
    std::string description;
    std::string settingsGroup;          // what --help heads the shared settings with
    std::vector<TOptionFacts> settings; // taken before or after any command
    std::vector<TOptionFacts> general;  // --help, --version
    std::vector<TCommandFacts> commands;
};

TProgramFacts ReadProgram(CLI::App& app);

// "-d, --depth DEPTH" as the manual page and --help show it.
std::string Synopsis(const TOptionFacts& option);

} // namespace dotforge::cli::docs
