// The animate command's own options, from its rows: a number is a decimal number within its range.

#include "AnimateCommand.h"
#include "FileNames.h"
#include "Options.h"
#include "RowOptions.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {
namespace {

const ops::TOption& AnimateRow(const char* name) {
    return Row("animate", name);
}

// Serves plain ints and optional ones alike: assigning fills an optional, so one that was not
// given stays empty. The cast counts on the row's range fitting an int, and the target must
// outlive the parse, since only a reference is kept.
template <class T>
std::function<void(std::int64_t)> Into(T& target) {
    return [&target](std::int64_t value) { target = static_cast<int>(value); };
}

void AddSourceOptions(CLI::App& animate, TAnimateOptions& options) {
    const ops::TOption& depthRow = AnimateRow("depth");
    CLI::Option* depth =
        animate.add_option(OptionNames(depthRow), options.depth, RowHelp(depthRow));
    // Each -d takes one value, so several pictures need several -d, and the check sees every name.
    depth->type_name(depthRow.valueName)
        ->allow_extra_args(false)
        ->check(FileName(TFileKind::AnimationFrames));
    AddSceneOptions(animate, options.scene, depth);
    // Runs once the command's options are parsed. No single source can be marked as required,
    // because any one of them will do.
    animate.final_callback([&options] {
        if (options.depth.empty() && !options.scene.Given())
            throw CLI::RequiredError("animate: -d DEPTH, --model FILE or --text WORDS");
    });
    AddWholeRow(animate, AnimateRow("frames"), Into(options.frames));
    AddRealRow(animate, AnimateRow("turn"), [&options](double turn) { options.turn = turn; });
    AddWholeRow(animate, AnimateRow("start"), Into(options.start));
}

void AddOutputOptions(CLI::App& animate, TAnimateOptions& options) {
    AddTextRow(animate, AnimateRow("output"), options.output)
        ->required()
        ->check(FileName(TFileKind::Animation));
    AddRealRow(animate, AnimateRow("fps"), [&options](double fps) { options.fps = fps; });
    AddWholeRow(animate, AnimateRow("quality"), Into(options.quality));
    AddTextRow(animate, AnimateRow("frames-dir"), options.framesDir)
        ->check(FileName(TFileKind::Folder));
}

void AddRunOptions(CLI::App& animate, TAnimateOptions& options) {
    // Cast to the seed's own type: 3000000000 fits a uint32_t but not the int that Into goes
    // through.
    AddWholeRow(animate, AnimateRow("seed"),
                [&options](std::int64_t seed) { options.seed = static_cast<std::uint32_t>(seed); });
    AddFlagRow(animate, AnimateRow("steady"), options.steady);
    AddWholeRow(animate, AnimateRow("threads"), Into(options.threads));
    AddFlagRow(animate, AnimateRow("quiet"), options.quiet);
    AddFlagRow(animate, AnimateRow("strict"), options.strict);
}

} // namespace

// The options are bound by reference and filled during the parse, so they must live until it is
// over. The app owns the command; the pointer returned is only for looking at it.
CLI::App* AddAnimateCommand(CLI::App& app, TAnimateOptions& options) {
    const ops::TOperation& rows = ops::Operation("animate");
    CLI::App* animate = app.add_subcommand(rows.name, Wrapped(rows.summary));
    // Options this command does not know are passed up to the app, so the app's own may also stand
    // after "animate".
    animate->fallthrough();
    AddSourceOptions(*animate, options);
    AddTextRow(*animate, rows.Option("texture"), options.texture)
        ->check(FileName(TFileKind::Picture));
    AddOutputOptions(*animate, options);
    AddRunOptions(*animate, options);
    return animate;
}

} // namespace dotforge::cli
