#pragma once

#include "engine/SettingLimits.h"
#include "pixelbuffer/Picture.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace dotforge {

// Ordinals are part of the engine's interface (the geometry report prints them), so they are
// fixed here.
enum class TStereoGramType : std::uint8_t {
    sgtFastRandomDot = 0,
    sgtColoredDot = 1,
    sgtRandomDotTextured = 2,
    sgtTextured = 3,
};

enum class TBlurType : std::uint8_t { blurNone = 0, blurLight = 1, blurMedium = 2, blurHeavy = 3 };

enum class TRandomDotColorType : std::uint8_t { dctBlackWhite = 0, dctRGB = 1 };

// How large the writers let the output grow: classic keeps the original 1024 x 800.
enum class TSizeLimit : std::uint8_t { slClassic = 0, slLarge = 1 };

// Checked conversions from an ordinal (a list index, a stored number): nullopt when the value
// names no member.
std::optional<TStereoGramType> StereoGramTypeFromOrdinal(int ordinal);
std::optional<TBlurType> BlurTypeFromOrdinal(int ordinal);
std::optional<TRandomDotColorType> RandomDotColorTypeFromOrdinal(int ordinal);

constexpr int Ordinal(TStereoGramType value) {
    return static_cast<int>(value);
}
constexpr int Ordinal(TBlurType value) {
    return static_cast<int>(value);
}
constexpr int Ordinal(TRandomDotColorType value) {
    return static_cast<int>(value);
}

// What the user sets, with the initial values of a new engine.
struct TStereogramSettings {
    TPicture DepthMap;
    TPicture MaskMap;
    std::int32_t Height = limits::kHeight.initial;
    std::int32_t Width = limits::kWidth.initial;
    std::int32_t DotIntensity = limits::kDotIntensity.initial;
    std::int32_t DPI = limits::kDpi.initial;
    std::int32_t Oversampling = limits::kOversampling.initial;
    TStereoGramType StereoType = TStereoGramType::sgtFastRandomDot;
    TBlurType Blur = TBlurType::blurNone;
    TRandomDotColorType RandomDotColor = TRandomDotColorType::dctBlackWhite;
    double ObservDistance = limits::kInitialObservDistance;
    double Max3Ddepth = limits::kInitialMax3Ddepth;
    double Min3Ddepth = limits::kInitialMin3Ddepth;
    // Beyond the classic settings: the generator state a run starts from, for reproducible output;
    // the size limit of the width and height writers; depths read inverted (near and far
    // swapped), for viewers who cross their eyes.
    std::optional<std::uint32_t> FixedSeed;
    TSizeLimit SizeLimit = TSizeLimit::slClassic;
    bool CrossEyed = false;
    // Rows rendered at once; 0 takes every core. The picture is the same for any count.
    std::int32_t Threads = 0;

    // Every field, the pictures by their bitmaps (TPicture): a new field is compared too.
    bool operator==(const TStereogramSettings&) const = default;
};

// What the engine derives from the settings: the viewing geometry and the separation of every
// depth level.
struct TStereogramGeometry {
    std::int32_t Separation = 0;
    std::int32_t EyeSeparationPx = 0;
    std::int32_t EyeSeparationOs = 0;
    double ViewDistancePx = 0;
    double FarDepthPx = 0;
    double NearDepthPx = 0;
    std::int32_t PatternWidth = 0;
    std::int32_t PatternWidthOs = 0;
    std::int32_t PatternHeight = 0;
    std::int32_t RowShift = 0;
    std::int32_t WidthOs = 0;
    std::int32_t CenterStart = 0;
    std::int32_t PatternPhase = 0;
    std::int32_t DepthOffsetX = 0;
    std::int32_t DepthOffsetY = 0;
    std::int32_t BlurDivisor = 0;
    std::array<std::int32_t, 256> SeparationTable{};
};

// The derived values the separation table is made from, by their bits: while they keep them,
// the table stays right.
struct TSeparationInputs {
    std::uint64_t farDepth = 0;
    std::uint64_t nearDepth = 0;
    std::uint64_t viewDistance = 0;
    std::int32_t eyeSeparationOs = 0;

    bool operator==(const TSeparationInputs&) const = default;
};

inline TSeparationInputs SeparationInputs(const TStereogramGeometry& g) {
    // By memcpy: the WebAssembly build's library has no std::bit_cast.
    const auto bits = [](double value) {
        std::uint64_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    return {bits(g.FarDepthPx), bits(g.NearDepthPx), bits(g.ViewDistancePx), g.EyeSeparationOs};
}

} // namespace dotforge
