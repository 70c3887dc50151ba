// The engine's geometry, read through its resolution of the settings: the one place the reveal
// layer asks the engine.

#include "reveal/Reveal.h"

#include "engine/Errors.h"
#include "engine/Resolution.h"
#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/Picture.h"

namespace dotforge::reveal {
namespace {

// The viewing direction alone does not say how the picture was made.
bool AnyGeometrySetting(TSettingValues settings) {
    settings.CrossEyed.reset();
    return settings != TSettingValues{};
}

// The separations of the engine that made a picture of this size with these settings: its depth
// picture had grown the output from the initial size to the picture's, and the clamps of the DPI
// depend on that size, so a blank depth picture of that size goes in with the settings.
TRevealGeometry EngineGeometry(const TSettingValues& settings, int width, int height) {
    TResolveInputs inputs;
    inputs.depth = TPicture(TBitmap(width, height, TPixelFormat::pf8bit));
    inputs.takeDepthSize = false;
    const TResolution resolution = Resolve(settings, inputs);
    if (resolution.failure) throw EStereogramError(resolution.failure->message);
    return {resolution.geometry.SeparationTable, resolution.settings.Oversampling};
}

} // namespace

TRevealRequest RevealRequestFor(const TSettingValues& settings, int width, int height) {
    TRevealRequest request;
    request.crossEyed = settings.CrossEyed.value_or(false);
    if (AnyGeometrySetting(settings)) request.geometry = EngineGeometry(settings, width, height);
    return request;
}

TRevealRequest RevealRequestFor(const TStereogramSettings& settings) {
    TRevealRequest request;
    request.crossEyed = settings.CrossEyed;
    const TResolution resolution = ResolveAsIs(settings);
    if (resolution.failure) throw EStereogramError(resolution.failure->message);
    request.geometry =
        TRevealGeometry{resolution.geometry.SeparationTable, resolution.settings.Oversampling};
    return request;
}

} // namespace dotforge::reveal
