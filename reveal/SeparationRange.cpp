#include "SeparationRange.h"

#include "RepeatMatcher.h"
#include "RevealTuning.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dotforge::reveal {

TSeparationRange RangeOfGeometry(const TRevealGeometry& geometry) {
    const auto [low, high] =
        std::minmax_element(geometry.separationTable.begin(), geometry.separationTable.end());
    const double scale = 1.0 / std::max(geometry.oversampling, 1);
    return {static_cast<int>(std::floor(*low * scale)) - kRangeMargin,
            static_cast<int>(std::ceil(*high * scale)) + kRangeMargin};
}

namespace {

// Bands spread evenly over the picture's height.
std::vector<TRowBand> SampleBands(int height) {
    const int count = std::max(1, std::min(kSampleBands, height / kSampleBandRows));
    std::vector<TRowBand> bands;
    for (int b = 0; b < count; ++b) {
        const int first =
            static_cast<int>(static_cast<long long>(height) * (2 * b + 1) / (2 * count)) -
            kSampleBandRows / 2;
        const int start = std::clamp(first, 0, std::max(height - kSampleBandRows, 0));
        bands.push_back({start, std::min(start + kSampleBandRows, height)});
    }
    return bands;
}

} // namespace

TSeparationRange RangeOfPicture(const TPlanes& planes, int threads) {
    const int low = std::max(kMinSearchedSeparation, planes.width / 40);
    const int high = planes.width / 2;
    if (high < low)
        throw ENoRepeatFound("the picture is " + std::to_string(planes.width) +
                             " pixels wide, too narrow to hold a repeating pattern");
    const std::vector<TRowBand> bands = SampleBands(planes.height);
    TRepeatMatches matches(static_cast<std::size_t>(planes.width) * planes.height);
    MatchBands(planes, low, high, TMatchWindow{}, bands, threads, matches);
    std::vector<float> found;
    for (const TRowBand& band : bands)
        for (std::size_t i = static_cast<std::size_t>(band.first) * planes.width;
             i < static_cast<std::size_t>(band.last) * planes.width; ++i)
            if (matches.consistent[i] && matches.confidence[i] >= kMinConfidence)
                found.push_back(matches.separation[i]);
    const std::size_t sampled =
        static_cast<std::size_t>(bands.size()) * kSampleBandRows * planes.width;
    if (found.size() < sampled * kMinRepeatingShare / 100 || found.empty())
        throw ENoRepeatFound("no repeating pattern found: the picture does not look like an "
                             "autostereogram");
    std::sort(found.begin(), found.end());
    const auto at = [&found](double share) {
        return found[static_cast<std::size_t>(share * static_cast<double>(found.size() - 1))];
    };
    return {std::max(low, static_cast<int>(std::floor(at(0.01))) - kRangeMargin),
            std::min(high, static_cast<int>(std::ceil(at(0.99))) + kRangeMargin)};
}

} // namespace dotforge::reveal
