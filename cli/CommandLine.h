#pragma once

// The command line as one CLI11 App: its commands, options and texts. The program parses with
// it, and the generator of the manual page and the shell completions reads it, so that those
// never disagree with --help.

#include "AnimateCommand.h"
#include "BatchCommand.h"
#include "Commands.h"
#include "DepthCommand.h"
#include "Options.h"
#include "RevealCommand.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace dotforge::cli {

inline constexpr const char* kProgram = "dotforge-cli";

// The short usage a wrong command line is answered with.
extern const char* const kUsage;

// What --help says after the options, in parts, for the manual page to lay out its own way.
extern const char* const kSettingsNote;
// As typed; a line break continues the command on an indented line.
const std::vector<std::string>& Examples();
struct TExitStatus {
    int status;
    std::string meaning;
};
const std::vector<TExitStatus>& ExitStatuses();
std::string Footer();

struct TCommandLine {
    CLI::App app{"Makes autostereograms: pictures that show a 3D shape when you look through "
                 "them.",
                 kProgram};
    dotforge::TSettingValues settings;
    TPrintOptions print;
    TRenderOptions render;
    TPictureOptions geometryPictures;
    std::string geometryPlot;
    CLI::App* renderCommand = nullptr;
    CLI::App* geometryCommand = nullptr;
    TDepthOptions depth;
    CLI::App* depthCommand = nullptr;
    TBatchOptions batch;
    CLI::App* batchCommand = nullptr;
    TAnimateOptions animate;
    CLI::App* animateCommand = nullptr;
    TRevealOptions reveal;
    CLI::App* revealCommand = nullptr;

    TCommandLine();
    TCommandLine(const TCommandLine&) = delete;
    TCommandLine& operator=(const TCommandLine&) = delete;

    // The exit status of the command parsed; throws as the commands do (Commands.h).
    int Run();

  private:
    int RunBatchAlone();
};

} // namespace dotforge::cli
