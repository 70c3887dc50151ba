// dotforge-cli reveal: a stereogram file back to its depth picture, and the quick looks.

#include "RevealCommand.h"

#include "FileNames.h"

#include "CliErrors.h"
#include "Options.h"
#include "PictureIo.h"
#include "RowOptions.h"
#include "reveal/Reveal.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <stdexcept>

namespace dotforge::cli {
namespace {

const ops::TOption& RevealRow(const char* name) {
    return Row("reveal", name);
}

// CLI11 keeps references to these strings and writes them while parsing, so `options` has to
// outlive the App. An optional picture that is not asked for leaves its string empty, which is how
// RunReveal knows to skip it.
void AddOutputs(CLI::App& reveal, TRevealOptions& options) {
    for (const auto& [name, path] :
         {std::pair{"output", &options.output}, std::pair{"overlay", &options.overlay},
          std::pair{"confidence", &options.confidence}})
        AddTextRow(reveal, RevealRow(name), *path)->check(FileName(TFileKind::Picture));
    reveal.get_option("--output")->required();
}

// The callbacks run at parse time and hold `options` by reference. An absent option leaves its
// optional unset, so the defaults are chosen where the value is used. The casts to int rely on the
// rows' ranges fitting in an int.
void AddRunOptions(CLI::App& reveal, TRevealOptions& options) {
    AddWholeRow(reveal, RevealRow("quality"),
                [&options](std::int64_t value) { options.quality = static_cast<int>(value); });
    AddWholeRow(reveal, RevealRow("threads"),
                [&options](std::int64_t value) { options.threads = static_cast<int>(value); });
    AddFlagRow(reveal, RevealRow("quiet"), options.quiet);
}

void Save(const TBitmap& bitmap, const std::string& path, const TRevealOptions& options) {
    // The format comes from the file name together with the quality as given, still unset if it
    // was not. The default quality is filled in only for the call that writes.
    const TPictureFormat format = OutputFormatOf(path, options.quality);
    SavePicture(bitmap, path, format, options.quality.value_or(kDefaultJpegQuality), std::nullopt,
                options.threads.value_or(0));
}

void Report(const reveal::TRevealResult& result, std::ostream& report) {
    // Converting the width first makes the product a double, so a large picture cannot overflow
    // int.
    const double pixels = static_cast<double>(result.width) * result.height;
    char line[200];
    std::snprintf(line, sizeof line, "pattern width: %.1f pixels (searched %d to %d)\n",
                  result.patternWidth, result.minSeparation, result.maxSeparation);
    report << line;
    // For an 800 by 600 picture with 2400 unexplained pixels this prints "2400 of 480000 pixels
    // (0.5 %)".
    std::snprintf(line, sizeof line,
                  "unexplained: %lld of %.0f pixels (%.1f %%), filled from their neighbours\n",
                  static_cast<long long>(result.unexplained), pixels,
                  100.0 * static_cast<double>(result.unexplained) / pixels);
    report << line;
    report << (result.levelsFromSettings
                   ? "depth: the engine's levels for the settings given\n"
                   : "depth: relative, the nearest surface 255 and the farthest 0\n");
}

} // namespace

CLI::App* AddRevealCommand(CLI::App& app, TRevealOptions& options) {
    const ops::TOperation& rows = ops::Operation("reveal");
    CLI::App* reveal = app.add_subcommand(rows.name, rows.summary);
    // Options that reveal does not know are handed up to the parent App, so the shared settings
    // may also follow the command's name.
    reveal->fallthrough();
    const ops::TOption& picture = rows.Option("picture");
    // Added directly and not through AddTextRow, because OptionNames would put dashes before the
    // name. CLI11 takes a bare name as a positional argument.
    reveal->add_option(picture.name, options.picture, RowHelp(picture))
        ->type_name(picture.valueName)
        ->required()
        ->check(FileName(TFileKind::Picture));
    AddOutputs(*reveal, options);
    AddRunOptions(*reveal, options);
    return reveal;
}

int RunReveal(const TRevealOptions& options, const TSettingValues& settings, std::ostream& report,
              std::ostream& notes) {
    // Every name is checked before the work, so that a typo costs nothing.
    for (const std::string* path : {&options.output, &options.overlay, &options.confidence})
        if (!path->empty()) OutputFormatOf(*path, options.quality);
    const TPicture picture = LoadPictureAs(options.picture, "picture", notes);
    // The bitmap is dereferenced just below, so a picture without one has to stop here.
    if (!picture.HasBitmap())
        throw std::runtime_error("cannot reveal " + options.picture + ": it holds no pixels");
    const TBitmap& bitmap = *picture.Bitmap();
    // The request depends on the bitmap's size and so can be built only after loading. The thread
    // count is no part of the settings and is added separately, 0 when --threads was not given.
    reveal::TRevealRequest request =
        reveal::RevealRequestFor(settings, bitmap.Width(), bitmap.Height());
    request.threads = options.threads.value_or(0);
    reveal::TRevealResult result;
    // Only the failure to find a repeat is reworded, to name the picture at fault. Other
    // exceptions pass through unchanged.
    try {
        result = reveal::Reveal(bitmap, request);
    } catch (const reveal::ENoRepeatFound& error) {
        throw std::runtime_error("cannot reveal " + options.picture + ": " + error.what());
    }
    // The depth picture is written first, then the optional ones. If a later save throws, the
    // files already written stay.
    Save(reveal::DepthPicture(result), options.output, options);
    if (!options.overlay.empty())
        Save(reveal::OverlayPicture(bitmap, result.patternWidth), options.overlay, options);
    if (!options.confidence.empty())
        Save(reveal::ConfidencePicture(result), options.confidence, options);
    // Quiet drops this report only; whatever loading wrote to `notes` has already gone out.
    if (!options.quiet) Report(result, report);
    return 0;
}

} // namespace dotforge::cli
