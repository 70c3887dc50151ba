#include "EngineSetup.h"

#include "CliErrors.h"
#include "EngineErrors.h"
#include "PictureIo.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dotforge::cli {

// A texture given to the kinds that make their own would narrow their pattern to its width.
void CheckTextureWanted(const TSettingValues& settings, const TPictureOptions& pictures) {
    if (pictures.texture.empty()) return;
    const TStereoGramType kind = settings.StereoType.value_or(TStereoGramType::sgtFastRandomDot);
    if (kind == TStereoGramType::sgtFastRandomDot)
        throw EUsageError("fast-random-dot makes its own dots; -t is not used");
    if (kind == TStereoGramType::sgtRandomDotTextured)
        throw EUsageError("random-dot-textured makes its own texture; -t is not used");
}

namespace {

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

void LimitSize(TStereogram& engine, const TSettingValues& settings) {
    if (settings.Paper || settings.Large.value_or(false)) engine.SetSizeLimit(TSizeLimit::slLarge);
}

// The separation goes last and on its own, so that an error names the step that raised it.
void SettleSettings(TStereogram& engine, const TSettingValues& settings, const TPrintOptions& print,
                    const TPictureOptions& pictures) {
    TSettingValues beforeSeparation = settings;
    beforeSeparation.Separation.reset();
    try {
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
    TakeColoredDotDepthSize(engine);
    FitPictures(engine, print);
}

} // namespace

TMadeDepth SetUpEngine(TStereogram& engine, const TPictureOptions& pictures,
                       const TSettingValues& settings, const TPrintOptions& print,
                       std::ostream& notes) {
    CheckPrintOptions(settings, print);
    CheckTextureWanted(settings, pictures);
    LimitSize(engine, settings);
    TMadeDepth made;
    try {
        made = LoadDepthAndTexture(engine, pictures, settings, notes);
    } catch (const EStereogramError& error) {
        throw std::runtime_error(ExplainEngineError(error, Intended(engine, settings), settings,
                                                    pictures, TFailedStep::Settings));
    }
    SettleSettings(engine, settings, print, pictures);
    return made;
}

void SetUpEngineWith(TStereogram& engine, const TPicture& depth, const TPicture& texture,
                     const TSettingValues& settings, const TPrintOptions& print) {
    LimitSize(engine, settings);
    engine.SetDepthMap(depth);
    if (texture.HasBitmap()) engine.SetMaskMap(texture);
    SettleSettings(engine, settings, print, {});
}

namespace {

// The part of a side of length depth that an output side of length output shows: the engine
// centres the depth picture with (output - depth) div 2, truncated toward zero.
std::pair<int, int> ShownSpan(int depth, int output) {
    if (depth <= output) return {0, depth};
    return {-((output - depth) / 2), output};
}

} // namespace

void CropDepthToOutput(TStereogram& engine) {
    const TBitmap* depth = engine.DepthMap().Bitmap();
    if (depth == nullptr) return;
    // The formats the picture readers give for depth files: 24-bit colour and 8-bit grey.
    std::size_t pixelBytes = 0;
    if (depth->Format() == TPixelFormat::pf24bit) pixelBytes = 3;
    if (depth->Format() == TPixelFormat::pf8bit) pixelBytes = 1;
    if (pixelBytes == 0) return;
    const auto [left, width] = ShownSpan(depth->Width(), engine.Width());
    const auto [top, height] = ShownSpan(depth->Height(), engine.Height());
    if (width == depth->Width() && height == depth->Height()) return;
    TBitmap shown(width, height, depth->Format());
    shown.Palette() = depth->Palette();
    for (int y = 0; y < height; ++y) {
        const auto row = depth->Row(top + y).subspan(static_cast<std::size_t>(left) * pixelBytes,
                                                     static_cast<std::size_t>(width) * pixelBytes);
        std::copy(row.begin(), row.end(), shown.Row(y).begin());
    }
    engine.SetDepthMap(TPicture(std::move(shown)));
}

std::runtime_error ExplainedRunError(const EStereogramError& error, const TStereogram& engine,
                                     const TSettingValues& settings,
                                     const TPictureOptions& pictures) {
    return std::runtime_error(
        ExplainEngineError(error, engine.Settings(), settings, pictures, TFailedStep::Run));
}

} // namespace dotforge::cli
