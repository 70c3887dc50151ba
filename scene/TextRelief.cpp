/*
 * Turns glyph coverage into a grey relief picture. A flat relief is the coverage itself, repeated
 * in the three channels. A round one measures how far each ink pixel lies from the nearest pixel
 * off the ink, labels the connected pieces, and divides each distance by the largest in its own
 * piece, so that thin and thick pieces both reach full height. Coverage then scales the height,
 * which keeps the edges anti-aliased.
 */
#include "scene/TextRelief.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace dotforge::scene {
namespace {

constexpr std::uint8_t kInkThreshold = 128;
// Finite on purpose: meet subtracts two such values, and real infinities would give NaN there.
constexpr double kFar = 1e20;

// Felzenszwalb and Huttenlocher's exact squared distance transform of one row or column: d[q] is
// the least (q - p)^2 + f[p].
void Transform1D(std::vector<double>& f, std::vector<double>& d, std::vector<int>& v,
                 std::vector<double>& z, int n) {
    // v[0..k] are the positions whose parabolas form the lower envelope so far; parabola v[k] is
    // lowest from z[k] to z[k + 1], so z needs one element more than v.
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    auto meet = [&f](int q, int p) {
        return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p);
    };
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[k]);
        // A parabola met at or before its own start is hidden by the new one and dropped. With f =
        // {0, kFar, 0}, q = 2 drops 1, then meets 0 at 1, and d becomes {0, 1, 0}.
        while (k > 0 && s <= z[k])
            s = meet(q, v[--k]);
        v[++k] = q;
        z[k] = s;
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
    }
}

// Squared distance in pixels from every pixel centre to the nearest pixel that is not ink.
std::vector<double> SquaredDistanceToOutside(const TCoverage& c) {
    const int longest = std::max(c.width, c.height);
    std::vector<double> f(longest), d(longest), z(longest + 1);
    std::vector<int> v(longest);
    std::vector<double> field(c.values.size());
    for (std::size_t i = 0; i < field.size(); ++i)
        field[i] = c.values[i] >= kInkThreshold ? kFar : 0;
    // The column pass works on the row results, so the two squared offsets add up to the squared
    // straight-line distance. The picture's border is not outside: ink that touches it has no edge
    // there.
    for (int y = 0; y < c.height; ++y) {
        double* row = field.data() + static_cast<std::size_t>(y) * c.width;
        std::copy(row, row + c.width, f.begin());
        Transform1D(f, d, v, z, c.width);
        std::copy(d.begin(), d.begin() + c.width, row);
    }
    for (int x = 0; x < c.width; ++x) {
        for (int y = 0; y < c.height; ++y)
            f[y] = field[static_cast<std::size_t>(y) * c.width + x];
        Transform1D(f, d, v, z, c.height);
        for (int y = 0; y < c.height; ++y)
            field[static_cast<std::size_t>(y) * c.width + x] = d[y];
    }
    return field;
}

// Halves the path while climbing: with 5 under 3 under 1, the first step hangs 5 directly under 1.
int Root(std::vector<int>& parent, int i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The label of each ink pixel's 8-connected piece (its root), -1 off the ink.
std::vector<int> InkPieces(const TCoverage& c) {
    std::vector<int> parent(c.values.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto ink = [&c](int x, int y) {
        // y needs no upper check, because the scan asks only about its own row and the one above.
        return x >= 0 && y >= 0 && x < c.width &&
               c.values[static_cast<std::size_t>(y) * c.width + x] >= kInkThreshold;
    };
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (!ink(x, y)) continue;
            const int here = y * c.width + x;
            // Only the neighbours already scanned are joined; the other four join this pixel when
            // their turn comes.
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {-1, -1}, {0, -1}, {1, -1}})
                if (ink(x + dx, y + dy))
                    parent[Root(parent, here)] = Root(parent, (y + dy) * c.width + x + dx);
        }
    std::vector<int> label(c.values.size(), -1);
    for (int i = 0; i < static_cast<int>(label.size()); ++i)
        if (c.values[i] >= kInkThreshold) label[i] = Root(parent, i);
    return label;
}

// Distance from the pixel centre to the ink's edge, which lies half a pixel before the nearest
// pixel that is not ink.
double EdgeDistance(double squared) {
    return std::max(0.0, std::sqrt(squared) - 0.5);
}

std::vector<double> RoundHeights(const TCoverage& c, int base) {
    const std::vector<double> squared = SquaredDistanceToOutside(c);
    const std::vector<int> label = InkPieces(c);
    std::vector<double> thickest(c.values.size(), 0);
    for (std::size_t i = 0; i < label.size(); ++i)
        if (label[i] >= 0)
            thickest[label[i]] = std::max(thickest[label[i]], EdgeDistance(squared[i]));
    // Pixels below the ink threshold stay at base rather than 0, so that their partial coverage
    // still draws a faded edge.
    std::vector<double> height(c.values.size(), base);
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] < 0 || thickest[label[i]] <= 0) continue;
        const double t = EdgeDistance(squared[i]) / thickest[label[i]];
        // A long stroke five pixels wide has edge distances 0.5, 1.5, 2.5, 1.5, 0.5. With base 64
        // its outer pixels have t = 0.2 and height 64 + 191 * 0.6 = 178.6; the middle has t = 1
        // and height 255.
        height[i] = base + (255 - base) * std::sqrt(t * (2 - t));
    }
    return height;
}

} // namespace

TBitmap ReliefPicture(const TCoverage& coverage, TTextProfile profile, int base) {
    TBitmap picture(coverage.width, coverage.height, TPixelFormat::pf24bit);
    std::vector<double> height;
    if (profile == TTextProfile::Round) height = RoundHeights(coverage, base);
    for (int y = 0; y < coverage.height; ++y) {
        std::uint8_t* out = picture.Row(y).data();
        for (int x = 0; x < coverage.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * coverage.width + x;
            const double top = profile == TTextProfile::Round ? height[i] : 255;
            // With base in 0..255, top is at most 255 and the result fits a byte. For the flat
            // profile this gives back the coverage value.
            const auto value =
                static_cast<std::uint8_t>(std::lround(top * coverage.values[i] / 255.0));
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = value;
        }
    }
    return picture;
}

} // namespace dotforge::scene
