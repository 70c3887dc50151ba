/*
 * Turns depth samples, several to a pixel, into a grey picture. VisibleRange finds the distances
 * that the grey scale spans unless the caller gives its own, then each sample becomes a grey and
 * the greys of a pixel are averaged. The averaging is done on greys, not on distances, so covered
 * and empty samples can be mixed.
 */
#include "DepthMapping.h"

#include "HalfAwayRounding.h"

#include <algorithm>
#include <cmath>

namespace dotforge::scene {
namespace {

class TGreyScale {
  public:
    TGreyScale(TDepthRange range, int base) : range_(range), base_(base) {}

    double Of(double distance) const {
        const double span = range_.farthest - range_.nearest;
        // No spread to divide by. Written as a negation so that a NaN span ends here too.
        if (!(span > 0)) return 255;
        // A range given by the caller may be narrower than the samples, so t is held within 0 to
        // 1. For a range of 10 to 20 and base 55, distance 15 gives 255 - 200 * 0.5 = 155.
        const double t = std::clamp((distance - range_.nearest) / span, 0.0, 1.0);
        return 255 - (255 - base_) * t;
    }

  private:
    TDepthRange range_;
    int base_;
};

double PixelMean(const TDepthSamples& samples, const TCamera& camera, const TGreyScale& grey,
                 int px, int py) {
    const int s = samples.supersample;
    double sum = 0;
    for (int j = 0; j < s; ++j) {
        const float* row =
            samples.keys.data() + static_cast<std::size_t>(py * s + j) * samples.width;
        for (int i = 0; i < s; ++i) {
            const float key = row[px * s + i];
            if (samples.Covered(key)) sum += grey.Of(camera.DistanceOfKey(key));
        }
    }
    // Uncovered samples add 0 but still count, which softens the model's edge: one sample of 255
    // among four gives 63.75, stored as 64.
    return sum / (s * s);
}

} // namespace

// Keys grow with distance, so the extremes of the keys are those of the distances.
std::optional<TDepthRange> VisibleRange(const TDepthSamples& samples, const TCamera& camera) {
    float low = TDepthSamples::kEmpty;
    float high = -TDepthSamples::kEmpty;
    for (const float key : samples.keys)
        if (samples.Covered(key)) {
            low = std::min(low, key);
            high = std::max(high, key);
        }
    // If low has not moved from its start, no covered sample was met.
    if (low == TDepthSamples::kEmpty) return std::nullopt;
    return TDepthRange{camera.DistanceOfKey(low), camera.DistanceOfKey(high)};
}

TBitmap GreyDepthPicture(const TDepthSamples& samples, const TCamera& camera, int base) {
    // Nothing covered: every pixel is 0 whatever the range.
    return GreyDepthPicture(samples, camera, base,
                            VisibleRange(samples, camera).value_or(TDepthRange{}));
}

TBitmap GreyDepthPicture(const TDepthSamples& samples, const TCamera& camera, int base,
                         const TDepthRange& range) {
    // Whole division: samples left over at the right or bottom edge are not used.
    const int width = samples.width / samples.supersample;
    const int height = samples.height / samples.supersample;
    TBitmap picture(width, height, TPixelFormat::pf24bit);
    const TGreyScale grey(range, base);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = picture.Row(y).data();
        for (int x = 0; x < width; ++x) {
            const auto value =
                static_cast<std::uint8_t>(RoundHalfAway(PixelMean(samples, camera, grey, x, y)));
            // Three equal channels, so their order in the row does not matter.
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = value;
        }
    }
    return picture;
}

} // namespace dotforge::scene
