/*
 * Builds the program's one CLI11 parser and runs the command it parsed. The constructor ties
 * options to members of TCommandLine, so parsing writes the values straight into them, and Run
 * must come after the parse because it only looks at which subcommand was seen and hands those
 * members on. Settings and print options belong to the app and are shared, while the subcommands
 * carry their own. The help texts are kept as separate lists that Footer joins into one block.
 */
#include "CommandLine.h"

#include "CliErrors.h"
#include "RowOptions.h"

#include <iostream>

namespace dotforge::cli {

const char* const kUsage =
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

const char* const kSettingsNote =
    "Settings not given keep the engine's initial values; values beyond a\n"
    "setting's range are clamped as the engine does.";

// Built on the first call and kept until the program ends, so callers may hold the reference. In
// the HELLO example the backslash and n are two typed characters, not a line break, so Footer
// leaves them on one line.
const std::vector<std::string>& Examples() {
    static const std::vector<std::string> examples{
        "dotforge-cli render -d samples/pyramid.png -o pyramid.png",
        "dotforge-cli render --kind textured --oversampling 4 \\\n"
        "    -d samples/torus.png -t samples/stone.png -o torus.png",
        "dotforge-cli geometry --dpi 100 --max-depth 10",
        "dotforge-cli geometry --dpi 100 --plot geometry.svg",
        "dotforge-cli render --model samples/trefoil.obj --yaw 20 -o trefoil.png",
        "dotforge-cli depth --text 'HELLO\\nWORLD' --profile round -o hello-depth.png",
        "dotforge-cli batch --jobs 2 jobs.jsonl",
        "dotforge-cli animate --model samples/pawn.stl --frames 36 -o pawn.webp",
        "dotforge-cli reveal pyramid.png -o pyramid-depth.png --overlay pyramid-look.png",
    };
    return examples;
}

const std::vector<TExitStatus>& ExitStatuses() {
    static const std::vector<TExitStatus> statuses{
        {0, "done"}, {1, "the run failed"}, {2, "the command line is wrong"}};
    return statuses;
}

std::string Footer() {
    std::string footer = std::string(kSettingsNote) + "\n\nExamples:\n";
    for (const std::string& example : Examples()) {
        footer += "  ";
        // A break inside an example gets the same two-space indent as its first line, on top of
        // the spaces it already has: the "-d" line of the torus example ends up six columns in.
        for (const char c : example)
            footer += c == '\n' ? std::string("\n  ") : std::string(1, c);
        footer += '\n';
    }
    footer += "\nExit status:";
    // The separator depends on the status being 0, not on its place in the list, so 0 has to stay
    // first: "Exit status: 0 done, 1 the run failed, ...".
    for (const TExitStatus& status : ExitStatuses())
        footer += (status.status == 0 ? " " : ", ") + std::to_string(status.status) + " " +
                  status.meaning;
    return footer + ".";
}

TCommandLine::TCommandLine() {
    // Exactly one subcommand must be given; Run relies on this for its last line.
    app.require_subcommand(1);
    app.get_formatter()->column_width(30);
    // The settings belong to the program, so that they are listed once and may stand
    // before or after the command's name.
    AddSettingOptions(app, settings);
    AddPrintOptions(app, settings, print);
    // This has to run before the version flag is added below, or that flag would be listed among
    // the settings too. The help flag already exists and is skipped by hand.
    for (CLI::Option* option : app.get_options())
        if (option != app.get_help_ptr())
            option->group("Settings (render, geometry, animate and reveal)");
    const ops::TOperation& renderRows = ops::Operation("render");
    renderCommand = app.add_subcommand(renderRows.name, renderRows.summary);
    // Options the subcommand does not know go up to the app, which is what lets "render --dpi 100"
    // work as well as "--dpi 100 render".
    renderCommand->fallthrough();
    AddRenderOptions(*renderCommand, render);
    const ops::TOperation& geometryRows = ops::Operation("geometry");
    geometryCommand = app.add_subcommand(geometryRows.name, geometryRows.summary);
    geometryCommand->fallthrough();
    AddPictureOptions(*geometryCommand, geometryPictures, false);
    AddPlotOption(*geometryCommand, geometryPlot);
    depthCommand = AddDepthCommand(app, depth);
    batchCommand = AddBatchCommand(app, batch);
    animateCommand = AddAnimateCommand(app, animate);
    revealCommand = AddRevealCommand(app, reveal);
    app.footer(Footer());
    app.set_version_flag("--version", std::string(kProgram) + " " + DOTFORGE_VERSION,
                         "Print the program's version and exit");
}

// Geometry has no test of its own: it is what remains when no other command was parsed. A new
// subcommand needs its line above that return, or it would run geometry.
int TCommandLine::Run() {
    if (renderCommand->parsed()) return RunRender(render, settings, print);
    if (depthCommand->parsed()) return RunDepth(depth, settings);
    if (batchCommand->parsed()) return RunBatchAlone();
    if (animateCommand->parsed()) return RunAnimate(animate, settings, print);
    if (revealCommand->parsed()) return RunReveal(reveal, settings, std::cout, std::cerr);
    return RunGeometry(geometryPictures, settings, print, geometryPlot);
}

// Each job carries all of its settings, so that a manifest line alone says what it makes.
int TCommandLine::RunBatchAlone() {
    // Counts what was typed rather than comparing values, so a setting given at its initial value
    // is refused too. Batch's own options belong to the subcommand and are not in this list.
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 0)
            throw EUsageError("batch takes its settings from the manifest, not " +
                              option->get_name());
    return RunBatch(batch);
}

} // namespace dotforge::cli
