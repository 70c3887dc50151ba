#include "EngineSetup.h"

#include "PictureIo.h"

namespace dotforge::cli {

namespace {

void LimitSize(TStereogram& engine, const TSettingValues& settings) {
    if (settings.Paper || settings.Large.value_or(false)) engine.SetSizeLimit(TSizeLimit::slLarge);
}

void SettleSettings(TStereogram& engine, const TSettingValues& settings,
                    const TPrintOptions& print) {
    ApplySettings(engine, settings);
    FitPictures(engine, print);
}

} // namespace

TMadeDepth SetUpEngine(TStereogram& engine, const TPictureOptions& pictures,
                       const TSettingValues& settings, const TPrintOptions& print) {
    CheckPrintOptions(settings, print);
    LimitSize(engine, settings);
    const TMadeDepth made = LoadDepthAndTexture(engine, pictures, settings);
    SettleSettings(engine, settings, print);
    return made;
}

void SetUpEngineWith(TStereogram& engine, const TPicture& depth, const TPicture& texture,
                     const TSettingValues& settings, const TPrintOptions& print) {
    LimitSize(engine, settings);
    engine.SetDepthMap(depth);
    if (texture.HasBitmap()) engine.SetMaskMap(texture);
    SettleSettings(engine, settings, print);
}

} // namespace dotforge::cli
