// The engine's errors keep the engine's wording; what caused them is worked out here from the
// settings, in the options a user typed, since a bare "Division by zero" names no setting.

#include "EngineErrors.h"

#include "engine/Viewability.h"

#include <cmath>
#include <limits>

namespace dotforge::cli {
namespace {

using Extended = long double;

// The checks below multiply in long double, so testing against this limit cannot itself overflow a
// 32-bit whole number.
constexpr Extended kLargestWhole = std::numeric_limits<std::int32_t>::max();

std::string Dpi(const TStereogramSettings& s) {
    return "--dpi " + std::to_string(s.DPI);
}

std::string InForce(const TStereogramSettings& s) {
    return "with " + Dpi(s) + " --width " + std::to_string(s.Width) + " --height " +
           std::to_string(s.Height) + " --oversampling " + std::to_string(s.Oversampling) +
           " --observ-distance " + DistanceText(s.ObservDistance) + " --max-depth " +
           DistanceText(s.Max3Ddepth) + " --min-depth " + DistanceText(s.Min3Ddepth);
}

bool IsArithmetic(const EStereogramError& error) {
    return dynamic_cast<const EZeroDivide*>(&error) || dynamic_cast<const EInvalidOp*>(&error) ||
           dynamic_cast<const EOverflow*>(&error) || dynamic_cast<const EDivByZero*>(&error);
}

// A distance times the DPI that no floating number holds.
std::string DistanceBeyondNumbers(const TStereogramSettings& s) {
    const std::pair<const char*, double> distances[] = {{"--observ-distance", s.ObservDistance},
                                                        {"--max-depth", s.Max3Ddepth},
                                                        {"--min-depth", s.Min3Ddepth}};
    // For example 1e308 inches at 100 DPI is 1e310, above the double limit of about 1.8e308. Where
    // long double is no wider than double the product is infinite, which also compares as greater.
    for (const auto& [name, inches] : distances)
        if (std::abs(static_cast<Extended>(inches) * s.DPI) > std::numeric_limits<double>::max())
            return std::string(name) + " " + DistanceText(inches) + " at " + Dpi(s) +
                   " is more pixels than a number holds";
    return {};
}

// The far plane's pattern width, the step that fails most often.
std::string PatternCause(const TStereogramSettings& s) {
    const Extended view = static_cast<Extended>(s.DPI) * s.ObservDistance;
    const Extended far = static_cast<Extended>(s.DPI) * s.Max3Ddepth;
    const std::string depths = "--max-depth " + DistanceText(s.Max3Ddepth) +
                               " with --observ-distance " + DistanceText(s.ObservDistance);
    // This sum is the divisor of the next step, so zero has to be caught first. It happens when
    // --max-depth is the exact negative of --observ-distance, such as -20 with 20.
    if (far + view == 0)
        return depths + " puts the far plane at the viewer's eyes; give a --max-depth above 0";
    // The eye distance in pixels, scaled by how far the far plane lies behind the picture: at 100
    // DPI with depth 10 and viewer at 20 inches, 250 * 1000 / 3000 is about 83 pixels.
    const Extended pattern = std::rint(static_cast<Extended>(s.DPI) * 2.5L) * far / (far + view);
    // Written as a negated "less than" so that NaN, for which every ordered comparison is false,
    // is caught along with infinity.
    if (!(std::abs(pattern) < kLargestWhole))
        return depths + " puts the far plane almost at the viewer's eyes: the pattern would be "
                        "wider than any picture; give a --max-depth above 0";
    // A depth of 0.05 in the same example gives 250 * 5 / 2005, about 0.6, which truncates to 0.
    if (std::trunc(pattern) == 0)
        return depths + " at " + Dpi(s) +
               " makes the pattern less than a pixel wide; put the far plane further behind the "
               "picture (a larger --max-depth) or the viewer nearer (a smaller --observ-distance)";
    return {};
}

// The separations of the depth levels between the far and the near plane.
std::string LevelsCause(const TStereogramSettings& s) {
    const Extended view = static_cast<Extended>(s.DPI) * s.ObservDistance;
    const Extended far = static_cast<Extended>(s.DPI) * s.Max3Ddepth;
    const Extended near = static_cast<Extended>(s.DPI) * s.Min3Ddepth;
    // Level 0 is the far plane; the near plane would be level 256, so the last level stops just
    // short of it. With far 1000 and near 0 pixels, level 128 lies at 500 and level 255 at 3.
    for (int level = 0; level < 256; ++level) {
        const Extended depth = std::trunc(far - (far - near) * level / 256);
        if (!(std::abs(depth) < kLargestWhole))
            return "--min-depth " + DistanceText(s.Min3Ddepth) + " and --max-depth " +
                   DistanceText(s.Max3Ddepth) + " at " + Dpi(s) +
                   " put depths further from the picture than whole pixels reach";
        // A near plane behind the viewer can make a level between the planes land on the eyes:
        // with far 1000, near -3000 and view 2000 pixels, level 192 is at -2000 and the sum is 0.
        if (depth + view == 0)
            return "--min-depth " + DistanceText(s.Min3Ddepth) + " puts depth level " +
                   std::to_string(level) + " at the viewer's eyes (--observ-distance " +
                   DistanceText(s.ObservDistance) + "); give --min-depth 0 or more";
    }
    return {};
}

std::string GeometryCause(const TStereogramSettings& s) {
    // Reached from 858993459 DPI upwards.
    if (static_cast<Extended>(s.DPI) * 2.5L >= kLargestWhole)
        return Dpi(s) + " is too large: the eyes' 2.5 inches come to more pixels than a whole "
                        "number holds";
    // All three causes are worked out before the loop starts, so each function must cope with
    // values another one rejects. The order only decides which message wins.
    for (std::string cause : {DistanceBeyondNumbers(s), PatternCause(s), LevelsCause(s)})
        if (!cause.empty()) return cause;
    return {};
}

// The far depth SetSeparation works out, as far as a message needs it.
std::string SeparationCause(TStereogramSettings s, std::int32_t separation) {
    // Truncated, where PatternCause rounds: at 103 DPI this is 257 and there 258.
    const auto eye = static_cast<std::int32_t>(std::trunc(static_cast<Extended>(s.DPI) * 2.5L));
    const std::string named = "--separation " + std::to_string(separation);
    // Equality would make the divisor below zero, so it is answered before the depth is worked
    // out.
    if (separation == eye)
        return named + " is the eyes' 2.5 inches at " + Dpi(s) +
               ": the far plane would lie infinitely far; give a --separation from 1 to " +
               std::to_string(eye - 1);
    if (separation <= 0)
        return named + " leaves no pattern width; give a --separation from 1 to " +
               std::to_string(eye - 1);
    // Gives the far depth in inches. Separation 83 at 100 DPI with the viewer at 20 inches:
    // -166000 / -167 is about 994, plus 1 and divided by 100 is 9.95. The next line cuts it to
    // three decimals.
    const Extended far = (-static_cast<Extended>(separation) * s.DPI * s.ObservDistance /
                              (static_cast<Extended>(separation) - eye) +
                          1) /
                         s.DPI;
    s.Max3Ddepth = static_cast<double>(std::trunc(far * 1000) / 1000);
    // Keeps the near plane from lying behind the new far plane: a --min-depth of 12 with a far
    // depth of 9.95 becomes 4.95. The settings were passed by value, so the caller's state does
    // not change.
    if (s.Min3Ddepth > s.Max3Ddepth) s.Min3Ddepth = s.Max3Ddepth - 5;
    // The prefix tells the user that the --max-depth in the message came from the separation,
    // since they may never have typed it.
    const std::string cause = GeometryCause(s);
    return cause.empty() ? std::string() : named + " sets " + cause;
}

// Recognises errors by the engine's exact wording, so a changed message there must be changed here
// too, or the explanation is lost. An empty result lets the caller try the other causes.
std::string PictureCause(const std::string& message, const TStereogramSettings& s,
                         const TPictureOptions& pictures) {
    const bool coloredDot = s.StereoType == TStereoGramType::sgtColoredDot;
    if (message == "DepthMap is empty")
        return pictures.depth.empty() ? "the depth picture made holds no pixels"
                                      : "the depth picture " + pictures.depth + " holds no pixels";
    if (message == "MaskMap is empty") {
        // The same message covers a texture that was given but has no pixels and one that was not
        // given at all; the file name tells them apart.
        if (!pictures.texture.empty())
            return "the picture " + pictures.texture + " holds no pixels";
        return coloredDot ? "colored-dot takes its colours from a picture of the depth picture's "
                            "size; give one with -t"
                          : "the textured kind tiles a texture; give one with -t";
    }
    if (message.rfind("If Use Colored dot, MaskMap", 0) == 0)
        return "the colour picture " + pictures.texture + " is " +
               std::to_string(s.MaskMap.Width()) + " x " + std::to_string(s.MaskMap.Height()) +
               ", the depth picture " + std::to_string(s.DepthMap.Width()) + " x " +
               std::to_string(s.DepthMap.Height());
    return {};
}

} // namespace

// Tries the most specific cause first: pictures, then the separation if that step failed and one
// was given, then the geometry. An arithmetic error still unexplained lists the settings in force,
// and other errors keep the engine's message alone. A cause is appended after the engine's words,
// as in "Division by zero: --max-depth ...".
std::string ExplainEngineError(const EStereogramError& error, const TStereogramSettings& state,
                               const TSettingValues& given, const TPictureOptions& pictures,
                               TFailedStep step) {
    const std::string message = error.what();
    std::string cause = PictureCause(message, state, pictures);
    if (cause.empty() && step == TFailedStep::Separation && given.Separation)
        cause = SeparationCause(state, *given.Separation);
    if (cause.empty()) cause = GeometryCause(state);
    if (cause.empty() && IsArithmetic(error)) cause = InForce(state);
    return cause.empty() ? message : message + ": " + cause;
}

} // namespace dotforge::cli
