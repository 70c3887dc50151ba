// Settings, their clamps and the viewing geometry derived from them.

#include "engine/Arithmetic.h"
#include "engine/Stereogram.h"

namespace dotforge {

using arith::Extended;

TStereogram::TStereogram() : same_(kMinColumns), lookRight_(kMinColumns), rowColours_(kMinColumns) {
    UpdateGeometry();
}

void TStereogram::SetWidth(std::int32_t value) {
    TStereogramSettings& s = Writable().Settings;
    s.Width = value < 1 ? 600 : value > 1024 ? 1024 : value;
    if (s.StereoType == sgtColoredDot) s.Width = s.DepthMap.Width();
}

void TStereogram::SetHeight(std::int32_t value) {
    TStereogramSettings& s = Writable().Settings;
    s.Height = value < 1 ? 600 : value > 800 ? 800 : value;
    if (s.StereoType == sgtColoredDot) s.Height = s.DepthMap.Height();
}

void TStereogram::SetDepthMap(const TPicture& picture) {
    Writable().Settings.DepthMap.Assign(picture);
    // The output only grows to make room for the depth map, within the writers' clamps.
    if (Width() < picture.Width()) SetWidth(picture.Width());
    if (Height() < picture.Height()) SetHeight(picture.Height());
}

void TStereogram::SetMaskMap(const TPicture& picture) {
    Writable().Settings.MaskMap.Assign(picture);
}

void TStereogram::SetStereoType(TStereoGramType value) {
    TStereogramSettings& s = Writable().Settings;
    if (value == sgtFastRandomDot) s.Oversampling = 1;
    if (value == sgtColoredDot) {
        // Still under the previous kind, so the clamps apply unless it was coloured-dot already.
        SetWidth(s.DepthMap.Width());
        SetHeight(s.DepthMap.Height());
    }
    s.StereoType = value;
}

void TStereogram::SetOversampling(std::int32_t value) {
    TStereogramSettings& s = Writable().Settings;
    s.Oversampling = value < 1 ? 1 : value > 8 ? 8 : value;
    if (s.StereoType == sgtFastRandomDot || s.StereoType == sgtColoredDot) s.Oversampling = 1;
}

void TStereogram::SetDPI(std::int32_t value) {
    TStereogramSettings& s = Writable().Settings;
    s.DPI = value < 10 ? 10 : value;
    if (s.Width < s.DPI) s.DPI = s.Width / 2;
    if (s.Height < s.DPI) s.DPI = s.Height / 2;
    UpdateGeometry();
}

void TStereogram::SetDotIntensity(std::int32_t value) {
    Writable().Settings.DotIntensity = value < 1 ? 1 : value > 99 ? 99 : value;
}

void TStereogram::SetObservDistance(double value) {
    Writable().Settings.ObservDistance = value;
    UpdateGeometry();
}

void TStereogram::SetMax3Ddepth(double value) {
    Writable().Settings.Max3Ddepth = value;
    UpdateGeometry();
}

void TStereogram::SetMin3Ddepth(double value) {
    Writable().Settings.Min3Ddepth = value;
    UpdateGeometry();
}

void TStereogram::SetSeparation(std::int32_t value) {
    TStereogramSettings& s = Writable().Settings;
    // The inverse of the pattern-width step for the far plane. The added pixel (1 / DPI inches)
    // makes that step's truncation give the value back. Computed in full before anything is
    // stored, so a division error changes nothing.
    const std::int32_t eye = arith::Trunc(static_cast<Extended>(s.DPI) * 2.5L);
    const Extended numerator =
        static_cast<Extended>(arith::Sub(0, arith::Mul(value, s.DPI))) * s.ObservDistance;
    const Extended m = arith::Divide(
        arith::Divide(numerator, static_cast<Extended>(arith::Sub(value, eye))) + 1, s.DPI);
    const double max3d = arith::StoreDouble(m);
    const double cut = arith::StoreDouble(
        static_cast<Extended>(arith::Trunc64(static_cast<Extended>(max3d) * 1000)) / 1000);
    s.Max3Ddepth = cut;
    if (s.Min3Ddepth > s.Max3Ddepth)
        s.Min3Ddepth = arith::StoreDouble(static_cast<Extended>(cut) - 5);
    UpdateGeometry();
}

void TStereogram::UpdateGeometry() {
    ComputeGeometry(Writable());
}

void TStereogram::ComputeGeometry(TState& state) {
    // Each field is stored as soon as it is computed: when a division fails, the steps before
    // it keep their new values and the later ones their old values.
    using namespace arith;
    const TStereogramSettings& s = state.Settings;
    TStereogramGeometry& g = state.Geometry;
    const bool textured = s.StereoType == sgtRandomDotTextured || s.StereoType == sgtTextured;

    g.PatternHeight = s.MaskMap.Height();
    g.RowShift = Div(s.DPI, 16);
    g.WidthOs = Mul(s.Width, s.Oversampling);
    g.ViewDistancePx = StoreDouble(static_cast<Extended>(s.DPI) * s.ObservDistance);
    g.EyeSeparationPx = Round(static_cast<Extended>(s.DPI) * 2.5L);
    g.EyeSeparationOs = Mul(g.EyeSeparationPx, s.Oversampling);
    g.FarDepthPx = StoreDouble(static_cast<Extended>(s.DPI) * s.Max3Ddepth);
    g.PatternWidth = Trunc(Divide(static_cast<Extended>(g.EyeSeparationPx) * g.FarDepthPx,
                                  static_cast<Extended>(g.FarDepthPx) + g.ViewDistancePx));
    const int maskWidth = s.MaskMap.Width();
    if (maskWidth > 0 && maskWidth < g.PatternWidth && textured) g.PatternWidth = maskWidth;
    g.Separation = g.PatternWidth;
    if (s.StereoType == sgtRandomDotTextured) g.PatternHeight = g.PatternWidth;
    g.PatternWidthOs = Mul(s.Oversampling, g.PatternWidth);
    g.CenterStart = Sub(Div(g.WidthOs, 2), Div(g.PatternWidthOs, 2));
    g.PatternPhase = Sub(g.PatternWidthOs, Mod(g.CenterStart, g.PatternWidthOs));
    g.NearDepthPx = StoreDouble(static_cast<Extended>(s.DPI) * s.Min3Ddepth);
    g.DepthOffsetX = Div(Sub(s.Width, s.DepthMap.Width()), 2);
    g.DepthOffsetY = Div(Sub(s.Height, s.DepthMap.Height()), 2);
    switch (s.Blur) {
    case blurLight:
        g.BlurDivisor = 15;
        break;
    case blurMedium:
        g.BlurDivisor = 10;
        break;
    case blurHeavy:
        g.BlurDivisor = 7;
        break;
    case blurNone:
        break; // unused without blur, so it keeps its value
    }
}

std::int32_t TStereogram::DepthOfLevel(const TStereogramGeometry& g, std::int32_t level) {
    // Falls linearly from the far plane at level 0, stopping one step short of the near plane.
    return arith::Trunc(g.FarDepthPx -
                        (static_cast<Extended>(g.FarDepthPx) - g.NearDepthPx) * level / 256);
}

void TStereogram::BuildSeparationTable() {
    using namespace arith;
    TStereogramGeometry& g = Writable().Geometry;
    for (int level = 0; level < 256; ++level) {
        const std::int32_t depth = DepthOfLevel(g, level);
        g.SeparationTable[level] =
            Round(Divide(static_cast<Extended>(Mul(g.EyeSeparationOs, depth)),
                         static_cast<Extended>(depth) + g.ViewDistancePx));
    }
    blurredLevels_.fill(TBlurredLevel{});
}

} // namespace dotforge
