// dotforge-cli reveal: a stereogram file back to its depth picture, and the quick looks.

#include "RevealCommand.h"

#include "FileNames.h"

#include "CliErrors.h"
#include "Options.h"
#include "PictureIo.h"
#include "reveal/Reveal.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace dotforge::cli {
namespace {

void AddOutputs(CLI::App& reveal, TRevealOptions& options) {
    reveal
        .add_option("-o,--output", options.output,
                    Wrapped("Depth picture file; .bmp, .jpg/.jpeg or .png. An existing file is "
                            "replaced only by a complete picture"))
        ->type_name("DEPTH")
        ->required()
        ->check(FileName(TFileKind::Picture));
    reveal
        .add_option("--overlay", options.overlay,
                    Wrapped("Also write the picture against itself shifted by the pattern width "
                            "found, where the shape shows at once"))
        ->type_name("OUT")
        ->check(FileName(TFileKind::Picture));
    reveal
        .add_option("--confidence", options.confidence,
                    Wrapped("Also write the match quality per pixel, white for a sure match, "
                            "black where the depth was filled in from the neighbours"))
        ->type_name("OUT")
        ->check(FileName(TFileKind::Picture));
}

void AddRunOptions(CLI::App& reveal, TRevealOptions& options) {
    reveal
        .add_option_function<std::string>(
            "--quality",
            [&options](const std::string& text) {
                int value = 0;
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), value);
                if (error != std::errc{} || end != text.data() + text.size() || value < 1 ||
                    value > 100)
                    throw CLI::ValidationError("--quality", "'" + text + "' is not from 1 to 100");
                options.quality = value;
            },
            "JPEG quality of the pictures written, 1..100 (default 80)")
        ->type_name("Q");
    reveal
        .add_option_function<int>(
            "--threads", [&options](int value) { options.threads = value; },
            Wrapped("Rows matched at once; 0 takes every core (default). The result does not "
                    "depend on it"))
        ->check(CLI::Range(0, 1024))
        ->type_name("N");
    reveal.add_flag("-q,--quiet", options.quiet, "Do not report the pattern width found");
}

void Save(const TBitmap& bitmap, const std::string& path, const TRevealOptions& options) {
    const TPictureFormat format = OutputFormatOf(path, options.quality);
    SavePicture(bitmap, path, format, options.quality.value_or(kDefaultJpegQuality), std::nullopt,
                options.threads.value_or(0));
}

void Report(const reveal::TRevealResult& result, std::ostream& report) {
    const double pixels = static_cast<double>(result.width) * result.height;
    char line[200];
    std::snprintf(line, sizeof line, "pattern width: %.1f pixels (searched %d to %d)\n",
                  result.patternWidth, result.minSeparation, result.maxSeparation);
    report << line;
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
    CLI::App* reveal = app.add_subcommand(
        "reveal", "Recover the depth picture from an autostereogram (render settings optional)");
    reveal->fallthrough();
    reveal->add_option("picture", options.picture, "The stereogram: .bmp, .jpg/.jpeg or .png")
        ->type_name("PICTURE")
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
    if (!picture.HasBitmap())
        throw std::runtime_error("cannot reveal " + options.picture + ": it holds no pixels");
    const TBitmap& bitmap = *picture.Bitmap();
    reveal::TRevealRequest request =
        reveal::RevealRequestFor(settings, bitmap.Width(), bitmap.Height());
    request.threads = options.threads.value_or(0);
    reveal::TRevealResult result;
    try {
        result = reveal::Reveal(bitmap, request);
    } catch (const reveal::ENoRepeatFound& error) {
        throw std::runtime_error("cannot reveal " + options.picture + ": " + error.what());
    }
    Save(reveal::DepthPicture(result), options.output, options);
    if (!options.overlay.empty())
        Save(reveal::OverlayPicture(bitmap, result.patternWidth), options.overlay, options);
    if (!options.confidence.empty())
        Save(reveal::ConfidencePicture(result), options.confidence, options);
    if (!options.quiet) Report(result, report);
    return 0;
}

} // namespace dotforge::cli
