// The viewing geometry and the separation of every depth level.

#include "Geometry.h"

#include "engine/Kinds.h"

#include "Arithmetic.h"

namespace dotforge::geometry {

using arith::Extended;

namespace {

// Names the step about to run, for a caller that wants to know which one failed.
void Mark(TGeometryStep* step, TGeometryStep now) {
    // Callers that do not track steps pass null.
    if (step != nullptr) *step = now;
}

} // namespace

void Compute(const TStereogramSettings& s, TStereogramGeometry& g, TGeometryStep* step) {
    using namespace arith;
    g.PatternHeight = s.MaskMap.Height();
    g.RowShift = Div(s.DPI, 16);
    g.WidthOs = Mul(s.Width, s.Oversampling);
    Mark(step, TGeometryStep::ViewDistance);
    // The products are formed in extended precision and rounded once, when stored.
    g.ViewDistancePx = StoreDouble(static_cast<Extended>(s.DPI) * s.ObservDistance);
    Mark(step, TGeometryStep::EyeSeparation);
    g.EyeSeparationPx = Round(static_cast<Extended>(s.DPI) * limits::kEyeSeparationInches);
    g.EyeSeparationOs = Mul(g.EyeSeparationPx, s.Oversampling);
    Mark(step, TGeometryStep::FarDepth);
    g.FarDepthPx = StoreDouble(static_cast<Extended>(s.DPI) * s.Max3Ddepth);
    Mark(step, TGeometryStep::PatternRatio);
    // Similar triangles: eye separation times depth, over depth plus viewing distance. With 250,
    // 1000 and 1500 pixels the ratio is 250 * 1000 / 2500 = 100.
    const Extended ratio = Divide(static_cast<Extended>(g.EyeSeparationPx) * g.FarDepthPx,
                                  static_cast<Extended>(g.FarDepthPx) + g.ViewDistancePx);
    Mark(step, TGeometryStep::PatternWidth);
    g.PatternWidth = Trunc(ratio);
    const int maskWidth = s.MaskMap.Width();
    // A narrower picture sets the pattern width for the kinds that tile it; an empty one, of width
    // 0, must not.
    if (maskWidth > 0 && maskWidth < g.PatternWidth && KindRule(s.StereoType).tilesPicture)
        g.PatternWidth = maskWidth;
    g.Separation = g.PatternWidth;
    // Needs the final pattern width, so it comes after the mask has had its say.
    if (KindRule(s.StereoType).squarePattern) g.PatternHeight = g.PatternWidth;
    g.PatternWidthOs = Mul(s.Oversampling, g.PatternWidth);
    g.CenterStart = Sub(Div(g.WidthOs, 2), Div(g.PatternWidthOs, 2));
    Mark(step, TGeometryStep::PatternPhase);
    // Makes CenterStart plus the phase a multiple of the pattern width: with a start of 350 and a
    // width of 100, the phase is 100 - 50 = 50. A start that divides evenly gives the full width,
    // not 0. A pattern width of 0 raises here.
    g.PatternPhase = Sub(g.PatternWidthOs, Mod(g.CenterStart, g.PatternWidthOs));
    Mark(step, TGeometryStep::NearDepth);
    g.NearDepthPx = StoreDouble(static_cast<Extended>(s.DPI) * s.Min3Ddepth);
    Mark(step, TGeometryStep::None);
    // Centres the depth map; the offsets are negative when it is larger than the result.
    g.DepthOffsetX = Div(Sub(s.Width, s.DepthMap.Width()), 2);
    g.DepthOffsetY = Div(Sub(s.Height, s.DepthMap.Height()), 2);
    // The jitter of -5 to 4 is divided by this, so a smaller divisor blurs more: -5 gives -0.33 at
    // 15 and -0.71 at 7.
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

// With a far depth of 1000 and a near depth of 200, level 128 gives 600 and level 255 gives 203.
std::int32_t DepthOfLevel(const TStereogramGeometry& g, std::int32_t level) {
    // Falls linearly from the far plane at level 0, stopping one step short of the near plane.
    return arith::Trunc(g.FarDepthPx -
                        (static_cast<Extended>(g.FarDepthPx) - g.NearDepthPx) * level / 256);
}

void BuildSeparationTable(TStereogramGeometry& g, TGeometryStep* step, std::int32_t* atLevel) {
    using namespace arith;
    for (int level = 0; level < 256; ++level) {
        // Stored before the step runs, so after a failure it still names the level at fault.
        if (atLevel != nullptr) *atLevel = level;
        Mark(step, TGeometryStep::DepthOfLevel);
        const std::int32_t depth = DepthOfLevel(g, level);
        Mark(step, TGeometryStep::SeparationOfLevel);
        // In oversampled columns, because it starts from EyeSeparationOs. Nearer levels get
        // smaller separations: with 250 and a viewing distance of 1500, depth 1000 gives 100 and
        // depth 203 gives 30.
        g.SeparationTable[level] =
            Round(Divide(static_cast<Extended>(Mul(g.EyeSeparationOs, depth)),
                         static_cast<Extended>(depth) + g.ViewDistancePx));
    }
    Mark(step, TGeometryStep::None);
}

std::int32_t SeparationLimit(const TStereogramSettings& s) {
    // Truncated here, where the geometry rounds the eye separation.
    return arith::Trunc(static_cast<Extended>(s.DPI) * limits::kEyeSeparationInches);
}

double FarDepthForSeparation(const TStereogramSettings& s, std::int32_t separation,
                             TGeometryStep* step) {
    using namespace arith;
    Mark(step, TGeometryStep::FarDepthForSeparation);
    // The added pixel (1 / DPI inches) makes the pattern-width step's truncation give the value
    // back.
    const std::int32_t eye = SeparationLimit(s);
    // The pattern-width formula solved for the depth: -separation * viewing distance / (separation
    // - eye). For 100, 1500 and 250 that is -150000 / -150 = 1000 pixels, 1001 with the added one.
    // A separation equal to eye makes the divisor 0 and raises.
    const Extended numerator =
        static_cast<Extended>(Sub(0, Mul(separation, s.DPI))) * s.ObservDistance;
    const Extended m =
        Divide(Divide(numerator, static_cast<Extended>(Sub(separation, eye))) + 1, s.DPI);
    const double max3d = StoreDouble(m);
    // Cut toward zero, in 64 bits because a thousand times the depth may not fit in 32.
    const double cut =
        StoreDouble(static_cast<Extended>(Trunc64(static_cast<Extended>(max3d) * 1000)) / 1000);
    Mark(step, TGeometryStep::None);
    return cut;
}

} // namespace dotforge::geometry
