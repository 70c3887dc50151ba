// Reveal: the matches, the pixels they leave unexplained, and the depth levels.

#include "reveal/Reveal.h"

#include "DepthLevels.h"
#include "HoleFill.h"
#include "PicturePlanes.h"
#include "RepeatMatcher.h"
#include "RevealTuning.h"
#include "SeparationRange.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dotforge::reveal {
namespace {

// Without geometry the range is estimated from the picture itself; with it, the range follows from
// the settings and is cut to what the picture can hold.
TSeparationRange SearchedRange(const TPlanes& planes, const TRevealRequest& request) {
    if (!request.geometry) return RangeOfPicture(planes, request.threads);
    TSeparationRange range = RangeOfGeometry(*request.geometry);
    range.low = std::max(range.low, 2);
    // At the upper limit a row still holds two pairs: a width of 100 allows separations up to 98.
    range.high = std::min(range.high, planes.width - 2);
    if (range.high < range.low)
        throw ENoRepeatFound("the settings give separations that do not fit a picture " +
                             PixelsText(planes.width) + " wide");
    return range;
}

// The separations of the nearest and the farthest surfaces the picture holds in quantity.
std::pair<float, float> NearAndFar(const TRevealResult& result) {
    // Only explained pixels count, and there must be at least one, as size() - 1 would wrap on an
    // empty list. Reveal ensures this by throwing when FillUnexplained finds none.
    std::vector<float> found;
    for (std::size_t i = 0; i < result.separation.size(); ++i)
        if (result.explained[i]) found.push_back(result.separation[i]);
    const auto at = [&found](double share) {
        // Of 1001 values this picks positions 10 and 990 in sorted order, so a few stray matches
        // at either end do not stretch the depth scale.
        const auto n = static_cast<std::size_t>(share * static_cast<double>(found.size() - 1));
        // Reorders found only as far as needed to put the n-th value in place; the second call can
        // work on the reordered list.
        std::nth_element(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n),
                         found.end());
        return found[n];
    };
    return {at(0.01), at(0.99)};
}

void SetLevels(TRevealResult& result, const TRevealRequest& request) {
    // Named copies, not a structured binding: lambdas capture those only from clang 16 on, and the
    // web build's compiler is clang 14.
    const auto nearAndFar = NearAndFar(result);
    const float near = nearAndFar.first;
    const float far = nearAndFar.second;
    // Needed with geometry too, which is why the near and far separations are found before the two
    // cases part.
    result.patternWidth = far;
    result.levelsFromSettings = request.geometry.has_value();
    result.depth.resize(result.separation.size());
    if (request.geometry) {
        const TLevelOfSeparation levelOf(*request.geometry);
        std::transform(result.separation.begin(), result.separation.end(), result.depth.begin(),
                       levelOf);
    } else {
        // Separations beyond near or far are clamped to 255 or 0 by RelativeLevel.
        std::transform(result.separation.begin(), result.separation.end(), result.depth.begin(),
                       [near, far](float s) { return RelativeLevel(s, near, far); });
    }
    // The engine inverted the levels before rendering a cross-eyed picture.
    if (request.crossEyed)
        for (std::uint8_t& level : result.depth)
            level = static_cast<std::uint8_t>(255 - level);
}

// Reads the searched range from the result, so minSeparation and maxSeparation must be set before
// this is called.
std::string NothingRepeats(const TRevealResult& result, const TRevealRequest& request) {
    return "too few pixels repeat at the separations searched (" +
           std::to_string(result.minSeparation) + " to " + std::to_string(result.maxSeparation) +
           " pixels): the picture does not look like an autostereogram" +
           (request.geometry ? " made with these settings" : "");
}

} // namespace

TRevealResult Reveal(const TBitmap& picture, const TRevealRequest& request) {
    if (picture.Empty()) throw std::invalid_argument("the picture is empty");
    const TPlanes planes = PlanesOf(picture);
    const TSeparationRange range = SearchedRange(planes, request);
    const std::size_t pixels = static_cast<std::size_t>(planes.width) * planes.height;
    TRepeatMatches matches(pixels);
    MatchBands(planes, range.low, range.high, TMatchWindow{}, BandsOf(0, planes.height),
               request.threads, matches);

    TRevealResult result;
    result.width = planes.width;
    result.height = planes.height;
    // MatchBands raises its lower end to 2 in the same way, so the range reported is the one
    // really searched.
    result.minSeparation = std::max(range.low, 2);
    result.maxSeparation = range.high;
    result.explained.resize(pixels);
    std::int64_t sure = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        // A pixel counts as explained only if both partners agree on the match and it clearly
        // beats the average pair; either test alone is not enough.
        result.explained[i] = matches.consistent[i] && matches.confidence[i] >= kMinConfidence;
        if (!result.explained[i]) ++result.unexplained;
        if (result.explained[i] && matches.confidence[i] >= kSureConfidence) ++sure;
    }
    // The share is a percentage of all pixels, and only the surer matches count towards it, not
    // every explained pixel.
    if (sure < static_cast<std::int64_t>(pixels) * kMinRepeatingShare / 100)
        throw ENoRepeatFound(NothingRepeats(result, request));
    result.confidence = std::move(matches.confidence);
    // Their separations are about to be filled in from neighbours, so they must not keep the
    // confidence of a rejected match.
    for (std::size_t i = 0; i < pixels; ++i)
        if (!result.explained[i]) result.confidence[i] = 0;
    result.separation = std::move(matches.separation);
    // Has to run before SetLevels: until then unexplained pixels hold rejected matches, or -1
    // where no pair fitted, and these would become false depths.
    if (!FillUnexplained(result.width, result.height, result.explained, result.separation))
        throw ENoRepeatFound(NothingRepeats(result, request));
    SetLevels(result, request);
    return result;
}

} // namespace dotforge::reveal
