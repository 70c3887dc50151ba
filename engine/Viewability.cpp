// Settings that render without an error but give no stereogram one can view, found from the
// geometry before a run, in words that name the settings to change.

#include "engine/Viewability.h"

#include "engine/Errors.h"

#include "Geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace dotforge {

std::string DistanceText(double value) {
    std::array<char, 64> buffer{};
    // Plain decimals for the distances people type; exponents only where those get unwieldy.
    const bool plain = value == 0 || (std::abs(value) >= 1e-6 && std::abs(value) < 1e15);
    const auto result = plain ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::fixed)
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

namespace {

std::string Pixels(double value) {
    return DistanceText(value) + (value == 1 ? " pixel" : " pixels");
}

std::string Inches(double value) {
    return DistanceText(value) + (value == 1 ? " inch" : " inches");
}

TViewProblem Warning(TViewProblemKind kind, std::string message) {
    return {kind, TViewSeverity::Warning, std::move(message)};
}

// The table holds oversampled columns; the user thinks in output pixels.
double OutputPixels(std::int32_t oversampled, const TStereogramSettings& s) {
    return static_cast<double>(oversampled) / std::max(s.Oversampling, 1);
}

// EyeSeparationOs x depth is a 32-bit product: beyond it the separations wrap around.
std::optional<TViewProblem> SeparationsOverflow(const TStereogramSettings& s,
                                                const TStereogramGeometry& g) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    bool wraps = false;
    for (int level = 0; level < 256 && !wraps; ++level) {
        const std::int64_t product =
            std::int64_t{g.EyeSeparationOs} * geometry::DepthOfLevel(g, level);
        wraps = product > kLargest || product < -kLargest;
    }
    if (!wraps || g.EyeSeparationOs <= 0 || s.DPI <= 0) return std::nullopt;
    const double reach = std::floor(static_cast<double>(kLargest / g.EyeSeparationOs) / s.DPI);
    return Warning(TViewProblemKind::SeparationsOverflow,
                   "the depths reach too far for the separations to be worked out (--max-depth " +
                       DistanceText(s.Max3Ddepth) + ", --min-depth " + DistanceText(s.Min3Ddepth) +
                       " at --dpi " + std::to_string(s.DPI) +
                       "): they run past the largest whole number and come out wrong; keep "
                       "--max-depth and --min-depth within " +
                       Inches(reach) + " of the picture, or lower --separation");
}

std::optional<TViewProblem> NearPlaneProblem(const TStereogramSettings& s,
                                             const TStereogramGeometry& g) {
    if (g.NearDepthPx >= 0) return std::nullopt;
    const std::string where = "--min-depth " + DistanceText(s.Min3Ddepth) +
                              " puts the near plane " + Inches(-s.Min3Ddepth) +
                              " in front of the picture";
    const std::string remedy = "; give --min-depth 0 or more (a --separation that brings the far "
                               "plane nearer moves the near plane to 5 inches before it)";
    if (g.ViewDistancePx > 0 && g.NearDepthPx <= -g.ViewDistancePx)
        return Warning(TViewProblemKind::NearPlaneBehindViewer,
                       where + ", behind the viewer's eyes (--observ-distance " +
                           DistanceText(s.ObservDistance) +
                           "): the nearest depths cannot be drawn" + remedy);
    return Warning(TViewProblemKind::NearPlaneInFront,
                   where +
                       ": the nearest depths get separations of 0 and below and cannot be "
                       "drawn" +
                       remedy);
}

std::optional<TViewProblem> FarPlaneProblem(const TStereogramSettings& s,
                                            const TStereogramGeometry& g) {
    const std::int32_t far = g.SeparationTable[0];
    // Behind the viewer the far plane's separation comes out positive again, and means nothing.
    if (far <= 0 || g.FarDepthPx < 0) {
        const std::string where = g.FarDepthPx < 0
                                      ? "--max-depth " + DistanceText(s.Max3Ddepth) +
                                            " puts the far plane in front of the picture"
                                      : "the far plane (--max-depth " + DistanceText(s.Max3Ddepth) +
                                            ") lies too close to the picture";
        return Warning(TViewProblemKind::NoFarPattern,
                       where + ", so there is no pattern to repeat; give a larger --max-depth, "
                               "or a --separation from 1 to below 2.5 x --dpi");
    }
    if (far <= g.WidthOs) return std::nullopt;
    return Warning(TViewProblemKind::PatternTooWide,
                   "the far plane repeats every " + Pixels(OutputPixels(far, s)) + " (--dpi " +
                       std::to_string(s.DPI) + ", --max-depth " + DistanceText(s.Max3Ddepth) +
                       "), more than the picture's width of " + Pixels(s.Width) +
                       ": no depth can show; lower --dpi, --max-depth or --separation, or "
                       "raise --width");
}

std::optional<TViewProblem> SeparationsNotFalling(const TStereogramSettings& s,
                                                  const TStereogramGeometry& g) {
    const auto& table = g.SeparationTable;
    int level = 0;
    while (level < 256 && table[level] > 0 && (level == 0 || table[level] <= table[level - 1]))
        ++level;
    if (level == 256) return std::nullopt;
    if (s.Min3Ddepth > s.Max3Ddepth)
        return Warning(TViewProblemKind::SeparationsNotFalling,
                       "--min-depth " + DistanceText(s.Min3Ddepth) + " lies behind --max-depth " +
                           DistanceText(s.Max3Ddepth) +
                           ": near and far swap, so the shape comes out inside out; keep "
                           "--min-depth below --max-depth (--cross-eyed swaps them for viewing "
                           "cross-eyed)");
    return Warning(TViewProblemKind::SeparationsNotFalling,
                   "depth level " + std::to_string(level) + " gets a separation of " +
                       Pixels(OutputPixels(table[level], s)) +
                       (table[level] > 0 ? ", wider than the level behind it" : "") +
                       ": the depths cannot be drawn in order; check --observ-distance, "
                       "--max-depth and --min-depth");
}

std::optional<TViewProblem> NarrowTexture(const TStereogramSettings& s) {
    if (s.StereoType != TStereoGramType::sgtTextured || !s.MaskMap.HasBitmap()) return std::nullopt;
    const std::int32_t pattern = DistancesPatternWidth(s);
    const int texture = s.MaskMap.Width();
    if (texture >= pattern) return std::nullopt;
    return TViewProblem{TViewProblemKind::NarrowTexture, TViewSeverity::Note,
                        "the texture is " + Pixels(texture) +
                            " wide, narrower than the pattern "
                            "of " +
                            Pixels(pattern) +
                            " that the distances and --dpi give: the "
                            "pattern narrows to the texture while the depths still repeat at " +
                            Pixels(pattern) +
                            ", so seams can show; --scale-texture scales the "
                            "texture to the pattern"};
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

std::vector<TViewProblem> ViewabilityProblems(const TStereogramSettings& s,
                                              const TStereogramGeometry& g) {
    std::vector<TViewProblem> problems;
    const auto add = [&problems](std::optional<TViewProblem> problem) {
        if (problem) problems.push_back(std::move(*problem));
    };
    // Wrapped separations make every later test read nonsense, so they stand alone.
    add(SeparationsOverflow(s, g));
    if (problems.empty()) {
        add(NearPlaneProblem(s, g));
        add(FarPlaneProblem(s, g));
        // Either plane out of place already explains separations out of order.
        if (problems.empty()) add(SeparationsNotFalling(s, g));
    }
    add(NarrowTexture(s));
    return problems;
}

} // namespace dotforge
