// The viewing geometry and the separation of every depth level.

#include "Geometry.h"

#include "Arithmetic.h"

namespace dotforge::geometry {

using arith::Extended;

void Compute(const TStereogramSettings& s, TStereogramGeometry& g) {
    using namespace arith;
    g.PatternHeight = s.MaskMap.Height();
    g.RowShift = Div(s.DPI, 16);
    g.WidthOs = Mul(s.Width, s.Oversampling);
    g.ViewDistancePx = StoreDouble(static_cast<Extended>(s.DPI) * s.ObservDistance);
    g.EyeSeparationPx = Round(static_cast<Extended>(s.DPI) * limits::kEyeSeparationInches);
    g.EyeSeparationOs = Mul(g.EyeSeparationPx, s.Oversampling);
    g.FarDepthPx = StoreDouble(static_cast<Extended>(s.DPI) * s.Max3Ddepth);
    g.PatternWidth = Trunc(Divide(static_cast<Extended>(g.EyeSeparationPx) * g.FarDepthPx,
                                  static_cast<Extended>(g.FarDepthPx) + g.ViewDistancePx));
    const int maskWidth = s.MaskMap.Width();
    if (maskWidth > 0 && maskWidth < g.PatternWidth && IsTextured(s.StereoType))
        g.PatternWidth = maskWidth;
    g.Separation = g.PatternWidth;
    if (s.StereoType == TStereoGramType::sgtRandomDotTextured) g.PatternHeight = g.PatternWidth;
    g.PatternWidthOs = Mul(s.Oversampling, g.PatternWidth);
    g.CenterStart = Sub(Div(g.WidthOs, 2), Div(g.PatternWidthOs, 2));
    g.PatternPhase = Sub(g.PatternWidthOs, Mod(g.CenterStart, g.PatternWidthOs));
    g.NearDepthPx = StoreDouble(static_cast<Extended>(s.DPI) * s.Min3Ddepth);
    g.DepthOffsetX = Div(Sub(s.Width, s.DepthMap.Width()), 2);
    g.DepthOffsetY = Div(Sub(s.Height, s.DepthMap.Height()), 2);
    switch (s.Blur) {
    case TBlurType::blurLight:
        g.BlurDivisor = 15;
        break;
    case TBlurType::blurMedium:
        g.BlurDivisor = 10;
        break;
    case TBlurType::blurHeavy:
        g.BlurDivisor = 7;
        break;
    case TBlurType::blurNone:
        break; // unused without blur, so it keeps its value
    }
}

std::int32_t DepthOfLevel(const TStereogramGeometry& g, std::int32_t level) {
    // Falls linearly from the far plane at level 0, stopping one step short of the near plane.
    return arith::Trunc(g.FarDepthPx -
                        (static_cast<Extended>(g.FarDepthPx) - g.NearDepthPx) * level / 256);
}

void BuildSeparationTable(TStereogramGeometry& g) {
    using namespace arith;
    for (int level = 0; level < 256; ++level) {
        const std::int32_t depth = DepthOfLevel(g, level);
        g.SeparationTable[level] =
            Round(Divide(static_cast<Extended>(Mul(g.EyeSeparationOs, depth)),
                         static_cast<Extended>(depth) + g.ViewDistancePx));
    }
}

double FarDepthForSeparation(const TStereogramSettings& s, std::int32_t separation) {
    using namespace arith;
    // The added pixel (1 / DPI inches) makes the pattern-width step's truncation give the value
    // back. The eye separation is truncated here, where the geometry rounds it.
    const std::int32_t eye = Trunc(static_cast<Extended>(s.DPI) * limits::kEyeSeparationInches);
    const Extended numerator =
        static_cast<Extended>(Sub(0, Mul(separation, s.DPI))) * s.ObservDistance;
    const Extended m =
        Divide(Divide(numerator, static_cast<Extended>(Sub(separation, eye))) + 1, s.DPI);
    const double max3d = StoreDouble(m);
    return StoreDouble(static_cast<Extended>(Trunc64(static_cast<Extended>(max3d) * 1000)) / 1000);
}

} // namespace dotforge::geometry
