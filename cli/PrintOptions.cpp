// Printing: paper sizes, pictures fitted to the output; the guide marks are drawn by the engine.

#include "PrintOptions.h"

#include "CliErrors.h"
#include "Options.h"
#include "engine/Viewability.h"
#include "picturefiles/PictureScaling.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dotforge::cli {
namespace {

std::string PaperNames() {
    std::string names;
    for (const TPaperSize& paper : PaperSizes())
        names += (names.empty() ? "" : "|") + paper.name;
    return names;
}

// The largest size of the picture's shape that fits the box, at least 1 x 1.
std::pair<int, int> FittedSize(int width, int height, int boxWidth, int boxHeight) {
    const double scale =
        std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, boxWidth),
            std::clamp(static_cast<int>(std::lround(height * scale)), 1, boxHeight)};
}

void FitDepth(TStereogram& engine) {
    const TPicture& depth = engine.DepthMap();
    if (!depth.HasBitmap()) return;
    const auto [width, height] =
        FittedSize(depth.Width(), depth.Height(), engine.Width(), engine.Height());
    engine.SetDepthMap(
        TPicture(ScaleBitmap(*depth.Bitmap(), width, height, TScaleColours::Linear)));
}

void ScaleTexture(TStereogram& engine) {
    const TPicture& texture = engine.MaskMap();
    if (!texture.HasBitmap()) return;
    const std::int32_t width = DistancesPatternWidth(engine.Settings());
    if (width < 1) return; // no pattern to fit; the run says why
    const auto height = static_cast<int>(std::max<long>(
        1, std::lround(static_cast<double>(texture.Height()) * width / texture.Width())));
    engine.SetMaskMap(TPicture(ScaleBitmap(*texture.Bitmap(), width, height, TScaleColours::Srgb)));
}

} // namespace

void AddPrintOptions(CLI::App& app, TSettingValues& settings, TPrintOptions& print) {
    const std::string names = PaperNames();
    app.add_option_function<std::string>(
           "--paper",
           [&settings, &print, names](const std::string& text) {
               settings.Paper = PaperNamed(text);
               if (!settings.Paper)
                   throw CLI::ValidationError("--paper", "'" + text + "' is not one of " + names +
                                                             " (add :landscape to turn it)");
               print.paperName = text;
           },
           Wrapped("Output the size of a sheet: width and height are its sides in inches times "
                   "the DPI, rounded; implies --large; in place of --width and --height"))
        ->type_name("NAME[:landscape]");
    app.add_flag("--fit", print.fit,
                 Wrapped("Scale the depth picture, keeping its shape, to the largest size that "
                         "fits the output (smooth filter); without it, it is centred as it is"));
    app.add_flag("--scale-texture", print.scaleTexture,
                 Wrapped("textured: scale the texture so that its width is the pattern width "
                         "that the distances and DPI give (pixels), its height in proportion"));
    app.add_option_function<std::string>(
           "--guides",
           [&print](const std::string& place) {
               if (place.empty() || place == "top")
                   print.guides = TGuidesPlace::Top;
               else if (place == "bottom")
                   print.guides = TGuidesPlace::Bottom;
               else
                   throw CLI::ValidationError("--guides", "'" + place + "' is not top or bottom");
           },
           Wrapped("Add a white band of DPI/4 rows with two black dots, as far apart as the far "
                   "plane repeats, to converge on: above the picture, or below with "
                   "--guides=bottom"))
        ->expected(0, 1)
        ->type_name("[=bottom]");
}

void CheckPrintOptions(const TSettingValues& settings, const TPrintOptions& print) {
    if (settings.Paper && (settings.Width || settings.Height))
        throw EUsageError("--paper sets the width and height; give either --paper or "
                          "--width/--height");
    const TStereoGramType kind = settings.StereoType.value_or(TStereoGramType::sgtFastRandomDot);
    if (print.fit && kind == TStereoGramType::sgtColoredDot)
        throw EUsageError("--fit does not apply to colored-dot, whose output takes the depth "
                          "picture's size");
    if (print.scaleTexture && kind != TStereoGramType::sgtTextured)
        throw EUsageError("--scale-texture applies to the textured kind only, the one that "
                          "tiles a texture you give");
}

void FitPictures(TStereogram& engine, const TPrintOptions& print) {
    if (print.fit) FitDepth(engine);
    if (print.scaleTexture) ScaleTexture(engine);
}

void NoteClassicClamps(const TSettingValues& settings, const TStereogram& engine,
                       std::ostream& out) {
    if (engine.SizeLimit() != TSizeLimit::slClassic) return;
    // Only where the limit is what cut the size: coloured-dot takes the depth picture's instead.
    if (settings.Width && *settings.Width > limits::kWidth.high &&
        engine.Width() == limits::kWidth.high)
        out << "dotforge-cli: note: width " << *settings.Width << " is above the classic limit of "
            << limits::kWidth.high << "; rendered " << engine.Width()
            << " wide (add --large for bigger pictures)\n";
    if (settings.Height && *settings.Height > limits::kHeight.high &&
        engine.Height() == limits::kHeight.high)
        out << "dotforge-cli: note: height " << *settings.Height
            << " is above the classic limit of " << limits::kHeight.high << "; rendered "
            << engine.Height() << " high (add --large for bigger pictures)\n";
}

} // namespace dotforge::cli
