/*
 * Applies PNG's row filters for writing and undoes them for reading. When adaptive, the row filter
 * tries each type and keeps the one whose output has the smallest signed sum; UnfilterRow reverses
 * whichever type the row names. Differences and sums wrap modulo 256 in both directions, which
 * makes the two exact inverses. Filtering reads the original neighbours, while unfiltering reads
 * bytes already rebuilt, so rows must be unfiltered from the top down.
 */
#include "PngFilters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dotforge {

namespace {

// These values are stored in the file as each row's type byte, so they must not change.
enum : int { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// Picks the neighbour nearest to left + above - aboveLeft. For 50, 60 and 52 the estimate is 58,
// the distances are 8, 2 and 6, and above wins. Ties go to left, then above; reading and writing
// must break them alike.
std::uint8_t PaethPredictor(int left, int above, int aboveLeft) {
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft) return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// The sum of the filtered bytes read as signed, libpng's measure of how well a row will deflate.
std::size_t SignedSum(const std::uint8_t* bytes, std::size_t length) {
    // A byte of 255 stands for -1 and adds 1, so small differences on either side of zero score
    // low.
    std::size_t sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256u - bytes[i];
    return sum;
}

} // namespace

// The zeros stand in for the row above the first one. The trial buffer stays empty without
// adaptive filtering, since Filter then returns before using it.
TPngRowFilter::TPngRowFilter(TPngFilterRule rule, std::size_t rowBytes, int distance)
    : rule_(rule), rowBytes_(rowBytes), distance_(static_cast<std::size_t>(distance)),
      zeros_(rowBytes), trial_(rule == TPngFilterRule::Adaptive ? rowBytes : 0) {}

// One loop a filter type, so that each is a tight loop of its own.
void TPngRowFilter::Apply(int type, const std::uint8_t* row, const std::uint8_t* previous,
                          std::uint8_t* out) const {
    // Keeps the opening bytes, which have no left neighbour, within a row shorter than the
    // distance.
    const std::size_t d = std::min(distance_, rowBytes_);
    const std::size_t n = rowBytes_;
    switch (type) {
    case kSub:
        std::memcpy(out, row, d);
        for (std::size_t i = d; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - row[i - d]);
        return;
    case kUp:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - previous[i]);
        return;
    case kAverage:
        for (std::size_t i = 0; i < d; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - previous[i] / 2);
        // The sum is taken as int before halving: 200 and 100 average to 150, with no wrap at 256.
        for (std::size_t i = d; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - (row[i - d] + previous[i]) / 2);
        return;
    case kPaeth:
        // With left and aboveLeft counted as zero, the Paeth predictor comes out as above.
        for (std::size_t i = 0; i < d; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - previous[i]);
        for (std::size_t i = d; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(
                row[i] - PaethPredictor(row[i - d], previous[i], previous[i - d]));
        return;
    default:
        std::memcpy(out, row, n);
    }
}

void TPngRowFilter::Filter(const std::uint8_t* row, const std::uint8_t* previous,
                           std::uint8_t* out) {
    // Unfiltered is the first candidate, already in place if no other type wins. out needs room
    // for rowBytes_ + 1 bytes.
    out[0] = kNone;
    std::memcpy(out + 1, row, rowBytes_);
    if (rule_ == TPngFilterRule::None) return;
    if (!previous) previous = zeros_.data();
    std::size_t best = SignedSum(out + 1, rowBytes_);
    for (const int type : {kSub, kUp, kAverage, kPaeth}) {
        Apply(type, row, previous, trial_.data());
        const std::size_t sum = SignedSum(trial_.data(), rowBytes_);
        // Strictly less, so a tie keeps the earlier type, with unfiltered first of all.
        if (sum < best) {
            best = sum;
            out[0] = static_cast<std::uint8_t>(type);
            std::memcpy(out + 1, trial_.data(), rowBytes_);
        }
    }
}

// An unknown type gives false and leaves out untouched. Unlike Filter, this takes no null for
// above where the type reads it: the caller passes a row of zeros for the first row.
bool UnfilterRow(std::uint8_t type, const std::uint8_t* in, const std::uint8_t* above,
                 std::uint8_t* out, std::size_t bytes, std::size_t distance) {
    const std::size_t first = std::min(distance, bytes);
    switch (type) {
    case kNone:
        std::memcpy(out, in, bytes);
        return true;
    case kSub:
        std::memcpy(out, in, first);
        // Must run upwards, as each byte needs the rebuilt one before it: 5 stored after a rebuilt
        // 253 gives 258, kept as 2.
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + out[i - distance]);
        return true;
    case kUp:
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + above[i]);
        return true;
    case kAverage:
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + above[i] / 2);
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + (out[i - distance] + above[i]) / 2);
        return true;
    case kPaeth:
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + above[i]);
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(
                in[i] + PaethPredictor(out[i - distance], above[i], above[i - distance]));
        return true;
    default:
        return false;
    }
}

} // namespace dotforge
