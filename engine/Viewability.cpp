// Settings that render without an error but give no stereogram one can view, found from the
// geometry before a run, as data that names the settings to change.

#include "engine/Viewability.h"

#include "engine/Errors.h"
#include "engine/Kinds.h"

#include "Geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <version>

namespace dotforge {

namespace {

#if defined(__cpp_lib_to_chars)

// to_chars writes no terminating zero, so the text ends at result.ptr. The buffer is ample for the
// range DistanceText calls plain.
std::string Shortest(double value, bool plain) {
    std::array<char, 64> buffer{};
    const auto result = plain ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::fixed)
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

#else

// The WebAssembly build's C++ library (libc++ 13) has no floating to_chars: the fewest digits
// that read back as the same value, found by trying, give the same text.
std::string Shortest(double value, bool plain) {
    std::array<char, 64> buffer{};
    // Plain text starts at no decimals, the general form at one significant digit. For 0.1 in
    // plain form, 0 decimals give "0", which reads back differently, and 1 gives "0.1", which
    // matches. The limit of 40 also ends the search for NaN, which equals nothing.
    for (int digits = plain ? 0 : 1; digits <= 40; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), plain ? "%.*f" : "%.*g", digits, value);
        if (std::strtod(buffer.data(), nullptr) == value) break;
    }
    return buffer.data();
}

#endif

} // namespace

// So 0.5 gives "0.5" and 1e20 gives "1e+20". Zero is tested apart because it fails the lower
// bound.
std::string DistanceText(double value) {
    // Plain decimals for the distances people type; exponents only where those get unwieldy.
    const bool plain = value == 0 || (std::abs(value) >= 1e-6 && std::abs(value) < 1e15);
    return Shortest(value, plain);
}

namespace {

TViewFacts SettingFacts(const TStereogramSettings& s) {
    TViewFacts facts;
    facts.dpi = s.DPI;
    facts.width = s.Width;
    facts.observDistance = s.ObservDistance;
    facts.maxDepth = s.Max3Ddepth;
    facts.minDepth = s.Min3Ddepth;
    return facts;
}

TViewProblem Warning(TViewProblemKind kind, std::vector<TSetting> settings, TViewFacts facts) {
    return {kind, TViewSeverity::Warning, std::move(settings), facts};
}

// The table holds oversampled columns; the user thinks in output pixels.
double OutputPixels(std::int32_t oversampled, const TStereogramSettings& s) {
    // With an oversampling of 4, 300 columns are 75 pixels. The lower bound of 1 keeps a zero or
    // negative oversampling out of the division.
    return static_cast<double>(oversampled) / std::max(s.Oversampling, 1);
}

// EyeSeparationOs x depth is a 32-bit product: beyond it the separations wrap around.
std::optional<TViewProblem> SeparationsOverflow(const TStereogramSettings& s,
                                                const TStereogramGeometry& g) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    bool wraps = false;
    for (int level = 0; level < 256 && !wraps; ++level) {
        // Multiplied in 64 bits, so the test itself cannot wrap.
        const std::int64_t product =
            std::int64_t{g.EyeSeparationOs} * geometry::DepthOfLevel(g, level);
        wraps = product > kLargest || product < -kLargest;
    }
    // Both values are divisors below, so a wrap found with either at zero or less goes unreported.
    if (!wraps || g.EyeSeparationOs <= 0 || s.DPI <= 0) return std::nullopt;
    TViewFacts facts = SettingFacts(s);
    // The largest depth whose product still fits, turned from pixels into whole inches: with
    // EyeSeparationOs 1000 and 100 DPI, 2147483 pixels become 21474 inches.
    facts.reachInches = std::floor(static_cast<double>(kLargest / g.EyeSeparationOs) / s.DPI);
    return Warning(TViewProblemKind::SeparationsOverflow,
                   {TSetting::MaxDepth, TSetting::MinDepth, TSetting::DPI, TSetting::Separation},
                   facts);
}

// Depths count from the picture plane, negative towards the viewer, who sits at -ViewDistancePx.
// With a view distance of 1200, a near depth of -300 is in front of the picture and -1200 already
// counts as behind the viewer.
std::optional<TViewProblem> NearPlaneProblem(const TStereogramSettings& s,
                                             const TStereogramGeometry& g) {
    if (g.NearDepthPx >= 0) return std::nullopt;
    const bool behindViewer = g.ViewDistancePx > 0 && g.NearDepthPx <= -g.ViewDistancePx;
    return Warning(
        behindViewer ? TViewProblemKind::NearPlaneBehindViewer : TViewProblemKind::NearPlaneInFront,
        {TSetting::MinDepth, TSetting::Separation, TSetting::ObservDistance}, SettingFacts(s));
}

std::optional<TViewProblem> FarPlaneProblem(const TStereogramSettings& s,
                                            const TStereogramGeometry& g) {
    // Level 0 is the far plane, so its entry is the widest repeat when the separations fall as
    // they should.
    const std::int32_t far = g.SeparationTable[0];
    TViewFacts facts = SettingFacts(s);
    // Behind the viewer the far plane's separation comes out positive again, and means nothing.
    if (far <= 0 || g.FarDepthPx < 0) {
        // Tells the two causes apart: false means the plane is not in front of the picture, yet
        // its separation came out at zero or less.
        facts.farPlaneInFront = g.FarDepthPx < 0;
        return Warning(TViewProblemKind::NoFarPattern,
                       {TSetting::MaxDepth, TSetting::Separation, TSetting::DPI}, facts);
    }
    // Both sides are oversampled columns. A repeat exactly as wide as the row still passes; 2800
    // columns against 2400 do not, and at an oversampling of 4 are reported as 700 pixels.
    if (far <= g.WidthOs) return std::nullopt;
    facts.farRepeat = OutputPixels(far, s);
    return Warning(TViewProblemKind::PatternTooWide,
                   {TSetting::DPI, TSetting::MaxDepth, TSetting::Separation, TSetting::Width},
                   facts);
}

// Walks from far to near and stops at the first level whose separation is not positive or exceeds
// the one before. Equal neighbours pass: 90, 90, 88, 91 stops at level 3.
std::optional<TViewProblem> SeparationsNotFalling(const TStereogramSettings& s,
                                                  const TStereogramGeometry& g) {
    const auto& table = g.SeparationTable;
    int level = 0;
    while (level < 256 && table[level] > 0 && (level == 0 || table[level] <= table[level - 1]))
        ++level;
    // Has to return before table[level] is read below, since 256 lies past the last level.
    if (level == 256) return std::nullopt;
    TViewFacts facts = SettingFacts(s);
    // Swapped planes explain the order by themselves, so the advice names the depths and
    // CrossEyed, and no single level is reported.
    if (s.Min3Ddepth > s.Max3Ddepth) {
        facts.nearBeyondFar = true;
        return Warning(TViewProblemKind::SeparationsNotFalling,
                       {TSetting::MinDepth, TSetting::MaxDepth, TSetting::CrossEyed}, facts);
    }
    facts.level = level;
    facts.levelSeparation = OutputPixels(table[level], s);
    return Warning(TViewProblemKind::SeparationsNotFalling,
                   {TSetting::ObservDistance, TSetting::MaxDepth, TSetting::MinDepth}, facts);
}

std::optional<TViewProblem> NarrowTexture(const TStereogramSettings& s) {
    if (KindRule(s.StereoType).picture != TKindPicture::Texture || !s.MaskMap.HasBitmap())
        return std::nullopt;
    // Measured without the texture, so the width it is compared with comes from the other settings
    // alone. If that geometry fails, the width is 0 and no note is given.
    const std::int32_t pattern = DistancesPatternWidth(s);
    const int texture = s.MaskMap.Width();
    if (texture >= pattern) return std::nullopt;
    TViewFacts facts = SettingFacts(s);
    facts.textureWidth = texture;
    facts.patternWidth = pattern;
    // A note, not a warning like the other problems found here.
    return TViewProblem{TViewProblemKind::NarrowTexture,
                        TViewSeverity::Note,
                        {TSetting::Texture, TSetting::ScaleTexture, TSetting::DPI},
                        facts};
}

} // namespace

const char* ViewProblemName(TViewProblemKind kind) {
    switch (kind) {
    case TViewProblemKind::NoFarPattern:
        return "no-far-pattern";
    case TViewProblemKind::PatternTooWide:
        return "pattern-too-wide";
    case TViewProblemKind::SeparationsOverflow:
        return "separations-overflow";
    case TViewProblemKind::SeparationsNotFalling:
        return "separations-not-falling";
    case TViewProblemKind::NearPlaneInFront:
        return "near-plane-in-front";
    case TViewProblemKind::NearPlaneBehindViewer:
        return "near-plane-behind-viewer";
    case TViewProblemKind::NarrowTexture:
        return "narrow-texture";
    }
    return "unknown";
}

// Works on copies with the texture removed, so the caller's settings and geometry stay as they
// are. Only Compute runs; no separation table is built. Returns 0 when no geometry can be derived.
std::int32_t DistancesPatternWidth(const TStereogramSettings& settings) {
    TStereogramSettings withoutTexture = settings;
    withoutTexture.MaskMap.Clear();
    TStereogramGeometry geometry;
    try {
        geometry::Compute(withoutTexture, geometry);
    } catch (const EStereogramError&) {
        return 0;
    }
    return geometry.PatternWidth;
}

// The geometry must belong to these settings and have its separation table built, because the
// tests read both together. An empty result means none of the tests found anything.
std::vector<TViewProblem> ViewabilityProblems(const TStereogramSettings& s,
                                              const TStereogramGeometry& g) {
    std::vector<TViewProblem> problems;
    const auto add = [&problems](std::optional<TViewProblem> problem) {
        if (problem) problems.push_back(std::move(*problem));
    };
    // Wrapped separations make every later test read nonsense, so they stand alone.
    add(SeparationsOverflow(s, g));
    if (problems.empty()) {
        // The near and far planes are tested independently, so both can be reported at once.
        add(NearPlaneProblem(s, g));
        add(FarPlaneProblem(s, g));
        // Either plane out of place already explains separations out of order.
        if (problems.empty()) add(SeparationsNotFalling(s, g));
    }
    // Added even after an overflow: it derives its own pattern width and never reads the
    // separation table.
    add(NarrowTexture(s));
    return problems;
}

} // namespace dotforge
