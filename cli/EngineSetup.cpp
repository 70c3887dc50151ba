#include "EngineSetup.h"

#include "CliErrors.h"
#include "EngineErrors.h"
#include "PictureIo.h"

#include <stdexcept>

namespace dotforge::cli {
namespace {

// A texture given to the kinds that make their own would narrow their pattern to its width.
void CheckTextureWanted(const TSettingValues& settings, const TPictureOptions& pictures) {
    if (pictures.texture.empty()) return;
    const TStereoGramType kind = settings.StereoType.value_or(TStereoGramType::sgtFastRandomDot);
    if (kind == TStereoGramType::sgtFastRandomDot)
        throw EUsageError("fast-random-dot makes its own dots; -t is not used");
    if (kind == TStereoGramType::sgtRandomDotTextured)
        throw EUsageError("random-dot-textured makes its own texture; -t is not used");
}

// The settings the engine was about to work with when a writer before the separation raised:
// the writers store nothing that fails, so the given distances and the DPI are put back here.
TStereogramSettings Intended(const TStereogram& engine, const TSettingValues& given) {
    TStereogramSettings state = engine.Settings();
    if (given.DPI) {
        // With the initial distances the DPI's writer cannot fail; its clamps are what count.
        TStereogramSettings sizes = state;
        const TStereogramSettings initial;
        sizes.ObservDistance = initial.ObservDistance;
        sizes.Max3Ddepth = initial.Max3Ddepth;
        sizes.Min3Ddepth = initial.Min3Ddepth;
        TStereogram probe(sizes);
        probe.SetDPI(*given.DPI);
        state.DPI = probe.DPI();
    }
    state.ObservDistance = given.ObservDistance.value_or(state.ObservDistance);
    state.Max3Ddepth = given.Max3Ddepth.value_or(state.Max3Ddepth);
    state.Min3Ddepth = given.Min3Ddepth.value_or(state.Min3Ddepth);
    return state;
}

// Coloured-dot takes the depth picture's size; the size limit only clamped it on the way there,
// before the kind was coloured-dot, and the engine renders any size it is given.
void TakeDepthSize(TStereogram& engine) {
    if (engine.StereoType() != TStereoGramType::sgtColoredDot) return;
    if (engine.Width() != engine.DepthMap().Width()) engine.SetWidth(engine.DepthMap().Width());
    if (engine.Height() != engine.DepthMap().Height()) engine.SetHeight(engine.DepthMap().Height());
}

} // namespace

TMadeDepth SetUpEngine(TStereogram& engine, const TPictureOptions& pictures,
                       const TSettingValues& settings, const TPrintOptions& print) {
    CheckPrintOptions(settings, print);
    CheckTextureWanted(settings, pictures);
    if (settings.Paper || settings.Large.value_or(false)) engine.SetSizeLimit(TSizeLimit::slLarge);
    TSettingValues beforeSeparation = settings;
    beforeSeparation.Separation.reset();
    TMadeDepth made;
    try {
        made = LoadDepthAndTexture(engine, pictures, settings);
        ApplySettings(engine, beforeSeparation);
    } catch (const EStereogramError& error) {
        throw std::runtime_error(ExplainEngineError(error, Intended(engine, settings), settings,
                                                    pictures, TFailedStep::Settings));
    }
    TSettingValues separation;
    separation.Separation = settings.Separation;
    try {
        ApplySettings(engine, separation);
    } catch (const EStereogramError& error) {
        throw std::runtime_error(ExplainEngineError(error, engine.Settings(), settings, pictures,
                                                    TFailedStep::Separation));
    }
    TakeDepthSize(engine);
    FitPictures(engine, print);
    return made;
}

std::runtime_error ExplainedRunError(const EStereogramError& error, const TStereogram& engine,
                                     const TSettingValues& settings,
                                     const TPictureOptions& pictures) {
    return std::runtime_error(
        ExplainEngineError(error, engine.Settings(), settings, pictures, TFailedStep::Run));
}

} // namespace dotforge::cli
