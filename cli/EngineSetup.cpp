#include "EngineSetup.h"

#include "PictureIo.h"

namespace dotforge::cli {

TMadeDepth SetUpEngine(TStereogram& engine, const TPictureOptions& pictures,
                       const TSettingValues& settings, const TPrintOptions& print) {
    CheckPrintOptions(settings, print);
    if (settings.Paper || settings.Large.value_or(false)) engine.SetSizeLimit(TSizeLimit::slLarge);
    const TMadeDepth made = LoadDepthAndTexture(engine, pictures, settings);
    ApplySettings(engine, settings);
    FitPictures(engine, print);
    return made;
}

} // namespace dotforge::cli
