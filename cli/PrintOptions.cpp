// Printing: paper sizes, pictures fitted to the output, guide marks.

#include "PrintOptions.h"

#include "CliErrors.h"
#include "Options.h"
#include "engine/Viewability.h"
#include "picturefiles/PictureScaling.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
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

void FillDot(TBitmap& band, double centreX, double centreY, double radius) {
    const int left = std::max(0, static_cast<int>(std::floor(centreX - radius)));
    const int right = std::min(band.Width() - 1, static_cast<int>(std::ceil(centreX + radius)));
    const int top = std::max(0, static_cast<int>(std::floor(centreY - radius)));
    const int bottom = std::min(band.Height() - 1, static_cast<int>(std::ceil(centreY + radius)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if ((x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) <= radius * radius)
                band.SetColor(x, y, TDibColor{});
}

// Both 24-bit and of one width, so rows copy byte for byte.
void CopyRows(const TBitmap& from, TBitmap& to, int firstRow) {
    for (int y = 0; y < from.Height(); ++y) {
        const std::span<const std::uint8_t> row = from.Row(y);
        std::copy(row.begin(), row.end(), to.Row(firstRow + y).begin());
    }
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

TBitmap WithGuides(const TBitmap& stereogram, const TStereogram& engine, TGuidesPlace place) {
    const std::int32_t dpi = engine.DPI();
    const int rows = std::max(1, static_cast<int>(std::lround(dpi / 4.0)));
    const double diameter = std::max(3L, std::lround(dpi / 12.0));
    // The level-0 separation is in oversampled columns for the textured kinds.
    const TStereogramGeometry& g = engine.Geometry();
    const double apart =
        static_cast<double>(g.SeparationTable[0]) / std::max(engine.Oversampling(), 1);
    const double centre = (stereogram.Width() - 1) / 2.0;
    TBitmap band(stereogram.Width(), rows, TPixelFormat::pf24bit);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < band.Width(); ++x)
            band.SetColor(x, y, TDibColor{255, 255, 255});
    const double left = std::round(centre - apart / 2);
    FillDot(band, left, (rows - 1) / 2.0, diameter / 2);
    FillDot(band, left + std::round(apart), (rows - 1) / 2.0, diameter / 2);
    TBitmap guided(stereogram.Width(), stereogram.Height() + rows, TPixelFormat::pf24bit);
    if (stereogram.Format() != TPixelFormat::pf24bit)
        throw std::invalid_argument("guides are added to 24-bit pictures only");
    const bool top = place == TGuidesPlace::Top;
    CopyRows(band, guided, top ? 0 : stereogram.Height());
    CopyRows(stereogram, guided, top ? rows : 0);
    return guided;
}

} // namespace dotforge::cli
