// dotforge-cli render: the whole job, from picture files to a saved stereogram.

#include "CliErrors.h"
#include "Commands.h"
#include "EngineSetup.h"
#include "PictureIo.h"
#include "ProgressBar.h"
#include "Viewability.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace dotforge::cli {
namespace {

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

int RunRender(const TRenderOptions& options, const TSettingValues& settings,
              const TPrintOptions& print, std::ostream& notes) {
    const TPictureFormat format = OutputFormatOf(options.output, options.quality);
    TStereogram engine;
    SetUpEngine(engine, options.pictures, settings, print, notes);
    NoteClassicClamps(settings, engine, notes);
    ReportViewability(engine, options.strict, notes);
    if (!print.fit) CropDepthToOutput(engine);
    engine.SetFixedSeed(options.seed);
    engine.SetThreads(options.threads.value_or(0));
    try {
        Generate(engine, options.quiet);
    } catch (const EStereogramError& error) {
        throw ExplainedRunError(error, engine, settings, options.pictures);
    }
    const TBitmap* result = engine.ResultPicture().Bitmap();
    if (result == nullptr) throw std::runtime_error("the run gave no picture");
    const int quality = options.quality.value_or(kDefaultJpegQuality);
    const TPhysicalSize size{engine.DPI()};
    const int threads = engine.Threads();
    if (!print.guides) {
        SavePicture(*result, options.output, format, quality, size, threads);
        return 0;
    }
    SavePicture(WithGuides(*result, engine, *print.guides), options.output, format, quality, size,
                threads);
    return 0;
}

} // namespace dotforge::cli
