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

// The separations of the engine that made a picture of this size with these settings. The run
// had the output size when the settings were written (the depth picture set it first), so the
// size goes in before them, as the clamps of the DPI depend on it.
TRevealGeometry EngineGeometry(const TSettingValues& settings, int width, int height) {
    TStereogram engine;
    engine.SetSizeLimit(TSizeLimit::slLarge);
    engine.SetWidth(width);
    engine.SetHeight(height);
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
