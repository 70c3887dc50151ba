#include "RepeatMatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace dotforge::reveal {
namespace {

constexpr float kNoCost = std::numeric_limits<float>::infinity();
// How much lower the narrow window's cost of a neighbouring separation must be to move there.
constexpr float kNarrowPreference = 1.0f;

// The window costs of one separation for every pair in a band: entry (row, left partner), each
// row padded on both sides with entries that match nothing, so that the neighbouring
// separations' costs of a midpoint can be read without bounds checks.
constexpr int kPad = 2;

struct TCostSlice {
    int separation = 0;
    int stride = 0;
    std::vector<float> cost;
    // The same over the narrow window, which tells neighbouring separations apart where the
    // separation changes from one to the next.
    std::vector<float> narrow;

    const float* Row(int y) const {
        return cost.data() + static_cast<std::size_t>(y) * stride + kPad;
    }
    float* Row(int y) { return cost.data() + static_cast<std::size_t>(y) * stride + kPad; }
    const float* NarrowRow(int y) const {
        return narrow.data() + static_cast<std::size_t>(y) * stride + kPad;
    }
    float* NarrowRow(int y) { return narrow.data() + static_cast<std::size_t>(y) * stride + kPad; }
};

// The best pair found so far for every pixel of a band, seen from three places: the pixel as
// the midpoint of the pair, as its left partner and as its right partner.
struct TBandBest {
    std::vector<float> cost, below, above, sum;
    std::vector<float> narrow, narrowBelow, narrowAbove;
    std::vector<std::int32_t> separation, tried;
    std::vector<float> leftCost, rightCost;
    std::vector<std::int32_t> leftSeparation, rightSeparation;

    void Reset(std::size_t pixels) {
        for (auto* v : {&cost, &leftCost, &rightCost})
            v->assign(pixels, kNoCost);
        for (auto* v : {&below, &above, &sum, &narrow, &narrowBelow, &narrowAbove})
            v->assign(pixels, 0.0f);
        for (auto* v : {&separation, &tried, &leftSeparation, &rightSeparation})
            v->assign(pixels, 0);
    }
};

class TBandMatcher {
  public:
    TBandMatcher(const TPlanes& planes, TMatchWindow window) : planes_(planes), window_(window) {}

    void Match(TRowBand band, int minSeparation, int maxSeparation, TRepeatMatches& matches);

  private:
    void RawCosts(int separation, int pairs, int top, int bottom);
    void Costs(int separation, TCostSlice& slice);
    void Consider(const TCostSlice& below, const TCostSlice& at, const TCostSlice& above);
    void Finish(TRepeatMatches& matches) const;

    const TPlanes& planes_;
    TMatchWindow window_;
    TRowBand band_;
    std::vector<std::int32_t> raw_, column_, prefix_;
    TBandBest best_;
};

// Pairs of this separation have their left partner at columns 0 to width - separation - 1.
int PairsOf(int width, int separation) {
    return std::max(width - separation, 0);
}

// The sum of absolute differences of the channels of every pair, rows top to bottom - 1.
void TBandMatcher::RawCosts(int separation, int pairs, int top, int bottom) {
    const int width = planes_.width;
    raw_.assign(static_cast<std::size_t>(bottom - top) * width, 0);
    for (int y = top; y < bottom; ++y) {
        std::int32_t* __restrict raw = raw_.data() + static_cast<std::size_t>(y - top) * width;
        for (int c = 0; c < planes_.channels; ++c) {
            const std::uint8_t* __restrict left = planes_.Row(c, y);
            const std::uint8_t* __restrict right = left + separation;
            for (int x = 0; x < pairs; ++x)
                raw[x] += std::abs(static_cast<int>(left[x]) - static_cast<int>(right[x]));
        }
    }
}

// The mean of entries x - radius to x + radius of a row's prefix sums, within 0 to pairs - 1.
inline float WindowMean(const std::int32_t* prefix, int x, int radius, int pairs) {
    const int lo = std::max(x - radius, 0);
    const int hi = std::min(x + radius + 1, pairs);
    return static_cast<float>(prefix[hi] - prefix[lo]) / static_cast<float>(hi - lo);
}

void TBandMatcher::Costs(int separation, TCostSlice& slice) {
    const int width = planes_.width;
    const int pairs = PairsOf(width, separation);
    const int rows = band_.last - band_.first;
    slice.separation = separation;
    slice.stride = width + 2 * kPad;
    slice.cost.assign(static_cast<std::size_t>(rows) * slice.stride, kNoCost);
    slice.narrow.assign(slice.cost.size(), kNoCost);
    if (pairs == 0) return;
    // Rows above and below the band feed the window; the window stops at the picture's edges.
    const int top = std::max(band_.first - window_.radiusY, 0);
    const int bottom = std::min(band_.last + window_.radiusY, planes_.height);
    RawCosts(separation, pairs, top, bottom);
    column_.assign(static_cast<std::size_t>(width), 0);
    prefix_.resize(static_cast<std::size_t>(width) + 1);
    int from = top;
    int to = top;
    const int rx = window_.radiusX;
    for (int y = band_.first; y < band_.last; ++y) {
        // The window's rows slide down: add the rows that enter, take away those that leave.
        for (; to < std::min(y + window_.radiusY + 1, bottom); ++to) {
            const std::int32_t* raw = raw_.data() + static_cast<std::size_t>(to - top) * width;
            for (int x = 0; x < pairs; ++x)
                column_[x] += raw[x];
        }
        for (; from < std::max(y - window_.radiusY, top); ++from) {
            const std::int32_t* raw = raw_.data() + static_cast<std::size_t>(from - top) * width;
            for (int x = 0; x < pairs; ++x)
                column_[x] -= raw[x];
        }
        prefix_[0] = 0;
        for (int x = 0; x < pairs; ++x)
            prefix_[x + 1] = prefix_[x] + column_[x];
        float* __restrict cost = slice.Row(y - band_.first);
        const std::int32_t* __restrict prefix = prefix_.data();
        const float perRow = 1.0f / static_cast<float>(to - from);
        const float whole = perRow / static_cast<float>(2 * rx + 1);
        // Whole windows in the middle; the ends average over the part inside the row.
        const int wholeFrom = std::min(rx, pairs);
        const int wholeTo = std::max(pairs - rx, wholeFrom);
        for (int x = wholeFrom; x < wholeTo; ++x)
            cost[x] = static_cast<float>(prefix[x + rx + 1] - prefix[x - rx]) * whole;
        for (int x = 0; x < pairs; ++x) {
            if (x == wholeFrom) x = wholeTo;
            if (x >= pairs) break;
            cost[x] = WindowMean(prefix, x, rx, pairs) * perRow;
        }
        float* __restrict narrow = slice.NarrowRow(y - band_.first);
        for (int x = 0; x < pairs; ++x)
            narrow[x] = WindowMean(prefix, x, window_.narrowRadiusX, pairs) * perRow;
    }
}

void TBandMatcher::Consider(const TCostSlice& below, const TCostSlice& at,
                            const TCostSlice& above) {
    const int width = planes_.width;
    const int d = at.separation;
    const int pairs = PairsOf(width, d);
    const int half = d >> 1;
    // Where the midpoint's pair of the neighbouring separation starts, against this one's: 0 or
    // -1 below, 0 or 1 above.
    const int belowShift = half - (below.separation >> 1);
    const int aboveShift = half - (above.separation >> 1);
    for (int y = 0; y < band_.last - band_.first; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        const float* __restrict cost = at.Row(y);
        const float* __restrict costBelow = below.Row(y) + belowShift;
        const float* __restrict costAbove = above.Row(y) + aboveShift;
        float* __restrict midCost = best_.cost.data() + row + half;
        float* __restrict midBelow = best_.below.data() + row + half;
        float* __restrict midAbove = best_.above.data() + row + half;
        float* __restrict midSum = best_.sum.data() + row + half;
        std::int32_t* __restrict midSeparation = best_.separation.data() + row + half;
        std::int32_t* __restrict midTried = best_.tried.data() + row + half;
        const float* __restrict narrow = at.NarrowRow(y);
        const float* __restrict narrowBelow = below.NarrowRow(y) + belowShift;
        const float* __restrict narrowAbove = above.NarrowRow(y) + aboveShift;
        float* __restrict midNarrow = best_.narrow.data() + row + half;
        float* __restrict midNarrowBelow = best_.narrowBelow.data() + row + half;
        float* __restrict midNarrowAbove = best_.narrowAbove.data() + row + half;
        for (int left = 0; left < pairs; ++left) {
            const float c = cost[left];
            midSum[left] += c;
            midTried[left] += 1;
            const bool better = c < midCost[left];
            midCost[left] = better ? c : midCost[left];
            midSeparation[left] = better ? d : midSeparation[left];
            midBelow[left] = better ? costBelow[left] : midBelow[left];
            midAbove[left] = better ? costAbove[left] : midAbove[left];
            midNarrow[left] = better ? narrow[left] : midNarrow[left];
            midNarrowBelow[left] = better ? narrowBelow[left] : midNarrowBelow[left];
            midNarrowAbove[left] = better ? narrowAbove[left] : midNarrowAbove[left];
        }
        float* __restrict leftCost = best_.leftCost.data() + row;
        std::int32_t* __restrict leftSeparation = best_.leftSeparation.data() + row;
        float* __restrict rightCost = best_.rightCost.data() + row + d;
        std::int32_t* __restrict rightSeparation = best_.rightSeparation.data() + row + d;
        for (int left = 0; left < pairs; ++left) {
            const float c = cost[left];
            const bool leftBetter = c < leftCost[left];
            leftCost[left] = leftBetter ? c : leftCost[left];
            leftSeparation[left] = leftBetter ? d : leftSeparation[left];
            const bool rightBetter = c < rightCost[left];
            rightCost[left] = rightBetter ? c : rightCost[left];
            rightSeparation[left] = rightBetter ? d : rightSeparation[left];
        }
    }
}

// Where the costs either side fall as a V, the V's lowest point (the costs are sums of absolute
// differences, which grow linearly away from a match).
float SubPixelOffset(float below, float at, float above) {
    if (!(below < kNoCost) || !(above < kNoCost)) return 0.0f;
    const float rise = std::max(below, above) - at;
    if (!(rise > 0.0f)) return 0.0f;
    return std::clamp((below - above) / (2.0f * rise), -0.5f, 0.5f);
}

// Moves the wide window's choice to a neighbouring separation that the narrow window clearly
// prefers: where the separation changes, the wide window straddles both.
int NarrowStep(float below, float at, float above) {
    const float bar = at * kNarrowPreference;
    if (below < bar && below <= above) return -1;
    if (above < bar) return 1;
    return 0;
}

void TBandMatcher::Finish(TRepeatMatches& matches) const {
    const int width = planes_.width;
    const std::size_t first = static_cast<std::size_t>(band_.first) * width;
    for (int y = 0; y < band_.last - band_.first; ++y)
        for (int m = 0; m < width; ++m) {
            const std::size_t i = static_cast<std::size_t>(y) * width + m;
            const int wide = best_.separation[i];
            if (wide == 0) continue;
            const int step =
                NarrowStep(best_.narrowBelow[i], best_.narrow[i], best_.narrowAbove[i]);
            const int d = wide + step;
            const std::size_t left = i - static_cast<std::size_t>(d >> 1);
            const std::size_t right = left + static_cast<std::size_t>(d);
            const bool agree = std::abs(best_.leftSeparation[left] - d) <= 1 &&
                               std::abs(best_.rightSeparation[right] - d) <= 1;
            const float mean = best_.sum[i] / static_cast<float>(best_.tried[i]);
            const float quality = mean > 0.0f ? 1.0f - best_.cost[i] / mean : 0.0f;
            matches.separation[first + i] =
                static_cast<float>(d) +
                (step == 0 ? SubPixelOffset(best_.below[i], best_.cost[i], best_.above[i]) : 0.0f);
            matches.confidence[first + i] =
                static_cast<std::uint8_t>(std::lround(std::clamp(quality, 0.0f, 1.0f) * 255.0f));
            matches.consistent[first + i] = agree ? 1 : 0;
        }
}

void TBandMatcher::Match(TRowBand band, int minSeparation, int maxSeparation,
                         TRepeatMatches& matches) {
    band_ = band;
    best_.Reset(static_cast<std::size_t>(band.last - band.first) * planes_.width);
    // Each separation is weighed with its neighbours' costs at hand, for the sub-pixel step.
    TCostSlice below, at, above;
    Costs(minSeparation - 1, below);
    Costs(minSeparation, at);
    for (int d = minSeparation; d <= maxSeparation; ++d) {
        Costs(d + 1, above);
        Consider(below, at, above);
        std::swap(below, at);
        std::swap(at, above);
    }
    Finish(matches);
}

} // namespace

std::vector<TRowBand> BandsOf(int first, int last) {
    std::vector<TRowBand> bands;
    for (int y = first; y < last; y += kBandRows)
        bands.push_back({y, std::min(y + kBandRows, last)});
    return bands;
}

void MatchBands(const TPlanes& planes, int minSeparation, int maxSeparation, TMatchWindow window,
                const std::vector<TRowBand>& bands, int threads, TRepeatMatches& matches) {
    minSeparation = std::max(minSeparation, 2);
    if (maxSeparation < minSeparation || bands.empty()) return;
    const int wanted =
        threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    const int count = std::clamp(wanted, 1, static_cast<int>(bands.size()));
    // Bands are independent, each written by one thread: a static split gives the same result
    // as matching them in order.
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(count));
    const auto work = [&](int part) {
        try {
            TBandMatcher matcher(planes, window);
            for (std::size_t b = static_cast<std::size_t>(part); b < bands.size();
                 b += static_cast<std::size_t>(count))
                matcher.Match(bands[b], minSeparation, maxSeparation, matches);
        } catch (...) {
            failures[static_cast<std::size_t>(part)] = std::current_exception();
        }
    };
    {
        // std::thread, joined here: the web build's C++ library has no std::jthread. Where no
        // thread can be started (a browser without them), the caller matches that part too.
        std::vector<std::thread> workers;
        std::vector<int> unstarted;
        for (int part = 1; part < count; ++part) {
            try {
                workers.emplace_back(work, part);
            } catch (const std::system_error&) {
                unstarted.push_back(part);
            }
        }
        work(0);
        for (const int part : unstarted)
            work(part);
        for (std::thread& worker : workers)
            worker.join();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

} // namespace dotforge::reveal
