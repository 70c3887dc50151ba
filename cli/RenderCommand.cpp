// dotforge-cli render: the whole job, from picture files to a saved stereogram.

#include "cli/CliErrors.h"
#include "cli/Commands.h"
#include "cli/DepthSource.h"
#include "cli/PictureIo.h"
#include "cli/ProgressBar.h"

#include <cstdio>
#include <stdexcept>

namespace dotforge::cli {
namespace {

// Checked before any work, so that a typo in the output name does not cost a whole run.
TPictureFormat OutputFormat(const TRenderOptions& options) {
    const std::optional<TPictureFormat> format = PictureFormatOf(options.output);
    if (!format)
        throw EUsageError("'" + options.output +
                          "': the output name must end in .bmp, .jpg, .jpeg or .png");
    if (options.quality && *format != TPictureFormat::Jpeg)
        throw EUsageError("--quality applies to .jpg and .jpeg output only");
    return *format;
}

void Generate(TStereogram& engine, bool quiet) {
    if (quiet || !TProgressBar::WantedOn(stderr)) {
        engine.Generate();
        return;
    }
    TProgressBar bar(stderr);
    engine.OnGenerate = [&bar](TStereogram& sender) { bar.Show(sender.Progress()); };
    try {
        engine.Generate();
    } catch (...) {
        engine.OnGenerate = nullptr;
        throw;
    }
    engine.OnGenerate = nullptr;
}

} // namespace

int RunRender(const TRenderOptions& options, const TSettingValues& settings) {
    const TPictureFormat format = OutputFormat(options);
    TStereogram engine;
    LoadDepthAndTexture(engine, options.pictures, settings);
    ApplySettings(engine, settings);
    engine.SetFixedSeed(options.seed);
    Generate(engine, options.quiet);
    const TBitmap* result = engine.ResultPicture().Bitmap();
    if (result == nullptr) throw std::runtime_error("the run gave no picture");
    SavePicture(*result, options.output, format, options.quality.value_or(kDefaultJpegQuality));
    return 0;
}

} // namespace dotforge::cli
