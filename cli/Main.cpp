// dotforge-cli: renders stereograms and prints their geometry from the command line.
// Exit status: 0 done, 1 the run failed, 2 the command line is wrong.

#include "AnimateCommand.h"
#include "BatchCommand.h"
#include "CliErrors.h"
#include "Commands.h"
#include "DepthCommand.h"
#include "Options.h"
#include "RevealCommand.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

namespace {

using namespace dotforge::cli;

constexpr const char* kProgram = "dotforge-cli";

constexpr const char* kUsage =
    "usage: dotforge-cli render (-d DEPTH | --model FILE | --text WORDS) [-t TEXTURE] -o OUTPUT "
    "[settings] [--seed N] [--quality Q] [--threads N] [--quiet]\n"
    "       dotforge-cli geometry [-d DEPTH | --model FILE | --text WORDS] [-t TEXTURE] "
    "[--plot FILE.svg|.png] [settings]\n"
    "       dotforge-cli depth (--model FILE | --text WORDS) -o DEPTH [--width W] [--height H]\n"
    "       dotforge-cli batch JOBS.jsonl [--jobs N] [--shard I/N] [--force] [--quiet]\n"
    "       dotforge-cli animate (-d DEPTH... | --model FILE | --text WORDS) -o ANIMATION "
    "[settings] [--frames N] [--fps F] [--seed N]\n"
    "       dotforge-cli reveal PICTURE -o DEPTH [--overlay OUT] [--confidence OUT] [settings]\n"
    "Run 'dotforge-cli --help' for the settings with their units and ranges.\n";

constexpr const char* kFooter =
    "Settings not given keep the engine's initial values; values beyond a\n"
    "setting's range are clamped as the engine does.\n"
    "\n"
    "Examples:\n"
    "  dotforge-cli render -d samples/pyramid.png -o pyramid.png\n"
    "  dotforge-cli render --kind textured --oversampling 4 \\\n"
    "      -d samples/torus.png -t samples/stone.png -o torus.png\n"
    "  dotforge-cli geometry --dpi 100 --max-depth 10\n"
    "  dotforge-cli geometry --dpi 100 --plot geometry.svg\n"
    "  dotforge-cli render --model samples/trefoil.obj --yaw 20 -o trefoil.png\n"
    "  dotforge-cli depth --text 'HELLO\\nWORLD' --profile round -o hello-depth.png\n"
    "  dotforge-cli batch --jobs 2 jobs.jsonl\n"
    "  dotforge-cli animate --model samples/pawn.stl --frames 36 -o pawn.webp\n"
    "  dotforge-cli reveal pyramid.png -o pyramid-depth.png --overlay pyramid-look.png\n"
    "\n"
    "Exit status: 0 done, 1 the run failed, 2 the command line is wrong.";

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

    TCommandLine() {
        app.require_subcommand(1);
        app.get_formatter()->column_width(30);
        // The settings belong to the program, so that they are listed once and may stand
        // before or after the command's name.
        AddSettingOptions(app, settings);
        AddPrintOptions(app, settings, print);
        for (CLI::Option* option : app.get_options())
            if (option != app.get_help_ptr())
                option->group("Settings (render, geometry, animate and reveal)");
        renderCommand = app.add_subcommand("render", "Render a stereogram into a picture file");
        renderCommand->fallthrough();
        AddRenderOptions(*renderCommand, render);
        geometryCommand = app.add_subcommand(
            "geometry", "Print the settings and the viewing geometry derived from them as JSON");
        geometryCommand->fallthrough();
        AddPictureOptions(*geometryCommand, geometryPictures, false);
        AddPlotOption(*geometryCommand, geometryPlot);
        depthCommand = AddDepthCommand(app, depth);
        batchCommand = AddBatchCommand(app, batch);
        animateCommand = AddAnimateCommand(app, animate);
        revealCommand = AddRevealCommand(app, reveal);
        app.footer(kFooter);
    }

    int Run() {
        if (renderCommand->parsed()) return RunRender(render, settings, print);
        if (depthCommand->parsed()) return RunDepth(depth, settings);
        if (batchCommand->parsed()) return RunBatchAlone();
        if (animateCommand->parsed()) return RunAnimate(animate, settings, print);
        if (revealCommand->parsed()) return RunReveal(reveal, settings, std::cout, std::cerr);
        return RunGeometry(geometryPictures, settings, print, geometryPlot);
    }

    // Each job carries all of its settings, so that a manifest line alone says what it makes.
    int RunBatchAlone() {
        for (const CLI::Option* option : app.get_options())
            if (option->count() > 0)
                throw EUsageError("batch takes its settings from the manifest, not " +
                                  option->get_name());
        return RunBatch(batch);
    }
};

int UsageError(const std::string& message) {
    std::cerr << kProgram << ": error: " << message << '\n' << kUsage;
    return 2;
}

// Each line of the message is an error of its own (--strict can find several).
int Failure(const std::string& message) {
    std::istringstream lines(message);
    std::string line;
    do {
        std::getline(lines, line);
        std::cerr << kProgram << ": error: " << line << '\n';
    } while (lines && lines.peek() != EOF);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // At the file-size limit a write then fails with "File too large", which every command
    // reports and cleans up after (an animation's frames folder too), instead of the program
    // ending where it stands.
    std::signal(SIGXFSZ, SIG_IGN);
    TCommandLine commandLine;
    try {
        commandLine.app.parse(argc, argv);
    } catch (const CLI::Success&) {
        // Every help request shows the whole help: the commands share their settings.
        std::cout << commandLine.app.get_formatter()->make_help(&commandLine.app, kProgram,
                                                                CLI::AppFormatMode::All)
                  << std::flush;
        // A help text that did not arrive (a full disk, a closed pipe) is a failure.
        return std::cout ? 0 : Failure("cannot write the help to standard output");
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }
    try {
        return commandLine.Run();
    } catch (const EUsageError& error) {
        return UsageError(error.what());
    } catch (const std::bad_alloc&) {
        return Failure("Out of memory");
    } catch (const std::exception& error) {
        return Failure(error.what());
    }
}
