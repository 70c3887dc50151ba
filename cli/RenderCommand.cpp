// dotforge-cli render: the whole job, from picture files to a saved stereogram.

#include "CliErrors.h"
#include "Commands.h"
#include "EngineSetup.h"
#include "PictureIo.h"
#include "ProgressBar.h"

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
              const TPrintOptions& print) {
    const TPictureFormat format = OutputFormatOf(options.output, options.quality);
    TStereogram engine;
    SetUpEngine(engine, options.pictures, settings, print);
    NoteClassicClamps(settings, engine, std::cerr);
    engine.SetFixedSeed(options.seed);
    engine.SetThreads(options.threads.value_or(0));
    Generate(engine, options.quiet);
    const TBitmap* result = engine.ResultPicture().Bitmap();
    if (result == nullptr) throw std::runtime_error("the run gave no picture");
    const int quality = options.quality.value_or(kDefaultJpegQuality);
    const TPhysicalSize size{engine.DPI()};
    if (!print.guides) {
        SavePicture(*result, options.output, format, quality, size);
        return 0;
    }
    SavePicture(WithGuides(*result, engine, *print.guides), options.output, format, quality, size);
    return 0;
}

} // namespace dotforge::cli
