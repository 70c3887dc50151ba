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

// The separations found, most of them the picture's own, a few chance matches and a few
// multiples: a picture that repeats at a separation repeats at twice it too, and the chains of
// partners make those matches as good. A stereogram's far separation is less than twice its
// near one (the eyes would have to converge on a plane behind the far plane twice over), so
// around the most common separation only those within a factor of two belong to the picture.
TSeparationRange RangeAroundMode(std::vector<float>& found, int low, int high) {
    std::vector<int> counts(static_cast<std::size_t>(high) + 2, 0);
    for (const float separation : found)
        ++counts[static_cast<std::size_t>(
            std::clamp(static_cast<int>(std::lround(separation)), low, high))];
    const int mode =
        static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    std::erase_if(found, [mode](float s) { return s <= mode / 2.0f || s >= 2.0f * mode; });
    std::sort(found.begin(), found.end());
    const auto at = [&found](double share) {
        return found[static_cast<std::size_t>(share * static_cast<double>(found.size() - 1))];
    };
    return {std::max(low, static_cast<int>(std::floor(at(0.01))) - kRangeMargin),
            std::min(high, static_cast<int>(std::ceil(at(0.99))) + kRangeMargin)};
}

} // namespace

TSeparationRange RangeOfPicture(const TPlanes& planes, int threads) {
    const int low = std::max(kMinSearchedSeparation, planes.width / 40);
    const int high = planes.width / 2;
    if (high < low)
        throw ENoRepeatFound("the picture is " + PixelsText(planes.width) +
                             " wide, too narrow to hold a repeating pattern");
    const std::vector<TRowBand> bands = SampleBands(planes.height);
    TRepeatMatches matches(static_cast<std::size_t>(planes.width) * planes.height);
    MatchBands(planes, low, high, TMatchWindow{}, bands, threads, matches);
    std::vector<float> found;
    for (const TRowBand& band : bands)
        for (std::size_t i = static_cast<std::size_t>(band.first) * planes.width;
             i < static_cast<std::size_t>(band.last) * planes.width; ++i)
            if (matches.consistent[i] && matches.confidence[i] >= kSureConfidence)
                found.push_back(matches.separation[i]);
    const std::size_t sampled =
        static_cast<std::size_t>(bands.size()) * kSampleBandRows * planes.width;
    if (found.size() < sampled * kMinRepeatingShare / 100 || found.empty())
        throw ENoRepeatFound("no repeating pattern found: the picture does not look like an "
                             "autostereogram");
    return RangeAroundMode(found, low, high);
}

} // namespace dotforge::reveal
