#pragma once

// The one order the settings are written in, for the engine's writers and for the resolution
// alike. Only the engine includes this header.

#include "engine/SettingRules.h"

namespace dotforge {

// The size limit before the sizes it clamps, the kind before the oversampling it may hold at 1,
// the DPI before the sizes (a sheet's sides before its DPI too), the separation last because it
// rewrites the far depth from everything before it. Target has one member per setting, named after
// the engine's property, and DPI() for the DPI then in force.
template <class Target>
void WriteInOrder(Target& target, const TSettingValues& v) {
    if (v.Large || v.Paper)
        target.SizeLimit(v.Paper || *v.Large ? TSizeLimit::slLarge : TSizeLimit::slClassic);
    if (v.CrossEyed) target.CrossEyed(*v.CrossEyed);
    if (v.StereoType) target.StereoType(*v.StereoType);
    if (v.Blur) target.Blur(*v.Blur);
    if (v.DotIntensity) target.DotIntensity(*v.DotIntensity);
    if (v.RandomDotColor) target.RandomDotColor(*v.RandomDotColor);
    if (v.Oversampling) target.Oversampling(*v.Oversampling);
    if (v.ObservDistance) target.ObservDistance(*v.ObservDistance);
    if (v.Max3Ddepth) target.Max3Ddepth(*v.Max3Ddepth);
    if (v.Min3Ddepth) target.Min3Ddepth(*v.Min3Ddepth);
    if (v.DPI && !v.Paper) target.DPI(*v.DPI);
    if (v.Paper) {
        // The DPI's writer holds the DPI to half the sides then in force: the sheet's sides at
        // the DPI asked for go first, or the initial 800 x 600 would cut a print's DPI to 400.
        if (v.DPI) {
            target.Height(PaperPixels(v.Paper->heightInches, *v.DPI));
            target.Width(PaperPixels(v.Paper->widthInches, *v.DPI));
            target.DPI(*v.DPI);
        }
        target.Height(PaperPixels(v.Paper->heightInches, target.DPI()));
        target.Width(PaperPixels(v.Paper->widthInches, target.DPI()));
    } else {
        if (v.Height) target.Height(*v.Height);
        if (v.Width) target.Width(*v.Width);
    }
    if (v.Separation) target.Separation(*v.Separation);
}

} // namespace dotforge
