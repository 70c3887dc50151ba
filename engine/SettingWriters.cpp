// The settings' clamps, shared by the engine's writers and the resolution.

#include "SettingWriters.h"

#include "engine/Kinds.h"

#include "Arithmetic.h"
#include "Geometry.h"

#include <algorithm>

namespace dotforge::writers {
namespace {

// The large limit also bounds the area: a side is clamped to what the other side leaves.
std::int32_t ClampSide(const TStereogramSettings& s, std::int32_t value, bool width) {
    if (s.SizeLimit == TSizeLimit::slClassic)
        return (width ? limits::kWidth : limits::kHeight).Clamp(value);
    const std::int32_t side = (width ? limits::kLargeWidth : limits::kLargeHeight).Clamp(value);
    const std::int64_t other = std::max(width ? s.Height : s.Width, 1);
    return static_cast<std::int32_t>(std::min<std::int64_t>(side, limits::kLargePixels / other));
}

} // namespace

void Width(TStereogramSettings& s, std::int32_t value) {
    s.Width = ClampSide(s, value, true);
    if (KindRule(s.StereoType).sizesToDepth) s.Width = s.DepthMap.Width();
}

void Height(TStereogramSettings& s, std::int32_t value) {
    s.Height = ClampSide(s, value, false);
    if (KindRule(s.StereoType).sizesToDepth) s.Height = s.DepthMap.Height();
}

void DepthMap(TStereogramSettings& s, const TPicture& picture) {
    s.DepthMap.Assign(picture);
    if (s.Width < picture.Width()) Width(s, picture.Width());
    if (s.Height < picture.Height()) Height(s, picture.Height());
}

void StereoType(TStereogramSettings& s, TStereoGramType value) {
    const TKindRule& kind = KindRule(value);
    // Choosing a kind without oversampling sets it to 1, except a kind that sizes itself to the
    // depth picture: as in the classic engine, its oversampling is held at 1 from its next write.
    if (!kind.oversampling && !kind.sizesToDepth) s.Oversampling = 1;
    if (kind.sizesToDepth) {
        // Still under the previous kind, so the clamps apply unless it sized itself already.
        Width(s, s.DepthMap.Width());
        Height(s, s.DepthMap.Height());
    }
    s.StereoType = value;
}

void Oversampling(TStereogramSettings& s, std::int32_t value) {
    s.Oversampling = limits::kOversampling.Clamp(value);
    if (!KindRule(s.StereoType).oversampling) s.Oversampling = 1;
}

void DPI(TStereogramSettings& s, std::int32_t value) {
    s.DPI = limits::kDpi.Clamp(value);
    if (s.Width < s.DPI) s.DPI = s.Width / 2;
    if (s.Height < s.DPI) s.DPI = s.Height / 2;
    // Halving for a picture 1 pixel wide or high would give 0, which no geometry survives;
    // every later DPI would then be halved from there.
    if (s.DPI < 1) s.DPI = 1;
}

void Threads(TStereogramSettings& s, std::int32_t count) {
    s.Threads = count < 0 ? 0 : count;
}

void Separation(TStereogramSettings& s, std::int32_t value, TGeometryStep* step) {
    const double cut = geometry::FarDepthForSeparation(s, value, step);
    s.Max3Ddepth = cut;
    if (s.Min3Ddepth > s.Max3Ddepth)
        s.Min3Ddepth = arith::StoreDouble(static_cast<arith::Extended>(cut) - 5);
}

} // namespace dotforge::writers
