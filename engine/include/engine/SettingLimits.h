#pragma once

#include <cstdint>
#include <limits>

// The numbers behind the settings' clamps and initial values. The writers clamp with them, the
// initial settings start from them and the setting descriptions quote them, so each number is
// written once.
namespace dotforge::limits {

struct TWholeRange {
    std::int32_t low;
    std::int32_t high;
    std::int32_t belowLow; // what a value below low becomes
    std::int32_t initial;

    constexpr std::int32_t Clamp(std::int32_t value) const {
        return value < low ? belowLow : value > high ? high : value;
    }
};

inline constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

inline constexpr TWholeRange kWidth{1, 1024, 600, 800};
inline constexpr TWholeRange kHeight{1, 800, 600, 600};
// The large size limit, for prints: each side up to 65535 and the picture up to 2^28 pixels.
// Below 1 still gives the classic 600.
inline constexpr TWholeRange kLargeWidth{1, 65535, 600, 800};
inline constexpr TWholeRange kLargeHeight{1, 65535, 600, 600};
inline constexpr std::int64_t kLargePixels = std::int64_t{1} << 28;
inline constexpr TWholeRange kDotIntensity{1, 99, 1, 50};
// DPI has no upper clamp, but the width and height halve it when it exceeds them.
inline constexpr TWholeRange kDpi{10, kNoLimit, 10, 72};
inline constexpr TWholeRange kOversampling{1, 8, 1, 1};

inline constexpr double kInitialObservDistance = 14.0;
inline constexpr double kInitialMax3Ddepth = 14.0;
inline constexpr double kInitialMin3Ddepth = 7.0;
// How far apart the eyes are, in inches: turns the DPI into the eye separation in pixels.
inline constexpr long double kEyeSeparationInches = 2.5L;

} // namespace dotforge::limits
