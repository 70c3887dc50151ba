// The engine's geometry, read through the engine itself: the one place the reveal layer asks it.

#include "reveal/Reveal.h"

#include "engine/Stereogram.h"

namespace dotforge::reveal {
namespace {

bool AnyGeometrySetting(const TSettingValues& v) {
    return v.Large || v.StereoType || v.Blur || v.DotIntensity || v.RandomDotColor ||
           v.Oversampling || v.ObservDistance || v.Max3Ddepth || v.Min3Ddepth || v.DPI ||
           v.Height || v.Width || v.Separation || v.Paper;
}

// The separations of the engine that made a picture of this size with these settings. The run's
// depth picture had grown the output from the initial size to the picture's before the settings
// were written, and the clamps of the DPI depend on that size, so it goes in first.
TRevealGeometry EngineGeometry(const TSettingValues& settings, int width, int height) {
    TStereogram engine;
    if (settings.Large || settings.Paper)
        engine.SetSizeLimit(settings.Paper || *settings.Large ? TSizeLimit::slLarge
                                                              : TSizeLimit::slClassic);
    if (width > engine.Width()) engine.SetWidth(width);
    if (height > engine.Height()) engine.SetHeight(height);
    ApplySettings(engine, settings);
    const TStereogramGeometry& geometry = engine.CheckedGeometry();
    return {geometry.SeparationTable, engine.Oversampling()};
}

} // namespace

TRevealRequest RevealRequestFor(const TSettingValues& settings, int width, int height) {
    TRevealRequest request;
    request.crossEyed = settings.CrossEyed.value_or(false);
    if (AnyGeometrySetting(settings)) request.geometry = EngineGeometry(settings, width, height);
    return request;
}

} // namespace dotforge::reveal
