#include "EngineSetup.h"

#include "PictureIo.h"

namespace dotforge::cli {

void SetUpEngine(TStereogram& engine, const TPictureOptions& pictures,
                 const TSettingValues& settings, const TPrintOptions& print) {
    CheckPrintOptions(settings, print);
    if (settings.Paper || settings.Large.value_or(false)) engine.SetSizeLimit(TSizeLimit::slLarge);
    LoadPictures(engine, pictures);
    ApplySettings(engine, settings);
    FitPictures(engine, print);
}

} // namespace dotforge::cli
