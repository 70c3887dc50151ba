#pragma once

#include "engine/PaperSizes.h"
#include "engine/SettingLimits.h"
#include "engine/StereogramTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dotforge {

class TStereogram;

// What a problem or a failure can name: the engine's settings, then the pictures and print
// choices a render takes besides them. Each front end spells them its own way.
enum class TSetting : std::uint8_t {
    Large,
    CrossEyed,
    Kind,
    Blur,
    DotIntensity,
    DotColor,
    Oversampling,
    ObservDistance,
    MaxDepth,
    MinDepth,
    DPI,
    Height,
    Width,
    Separation,
    Paper,
    Depth,
    Texture,
    Fit,
    ScaleTexture,
    Guides,
};

// The setting's key, as the command line's long option and Python's keyword (with _ for -)
// spell it: "max-depth".
const char* SettingKey(TSetting setting);

// A set of settings to write; one left empty keeps the engine's value.
struct TSettingValues {
    // The large size limit: true for large, false for classic.
    std::optional<bool> Large;
    std::optional<bool> CrossEyed;
    std::optional<TStereoGramType> StereoType;
    std::optional<TBlurType> Blur;
    std::optional<std::int32_t> DotIntensity;
    std::optional<TRandomDotColorType> RandomDotColor;
    std::optional<std::int32_t> Oversampling;
    std::optional<double> ObservDistance;
    std::optional<double> Max3Ddepth;
    std::optional<double> Min3Ddepth;
    std::optional<std::int32_t> DPI;
    std::optional<std::int32_t> Height;
    std::optional<std::int32_t> Width;
    std::optional<std::int32_t> Separation;
    // Takes the place of Height and Width: the sheet's sides times the DPI then in force. A
    // sheet implies the large size limit.
    std::optional<TPaperSize> Paper;

    bool operator==(const TSettingValues&) const = default;
};

// Writes the given settings through the engine's writers in the one order every front end uses,
// so that the engine clamps and derives alike everywhere: the size limit before the sizes it
// clamps, the kind before the oversampling it may hold at 1, the DPI before the sizes, the
// separation last because it rewrites the far depth from everything before it. A writer that
// raises stops the rest; the ones before it stay written.
void ApplySettings(TStereogram& engine, const TSettingValues& values);

// Coloured dots need the output to be the depth picture's size: after ApplySettings, the front
// ends give the engine that size (the size limit only clamped the sizes on the way, before the
// kind was coloured-dot, and the engine renders any size it is given). Other kinds: nothing.
void TakeColoredDotDepthSize(TStereogram& engine);

// The sheet's side in pixels at a DPI.
std::int32_t PaperPixels(double inches, std::int32_t dpi);

enum class TSettingType { Choice, Whole, Distance, Flag };

struct TSettingChoice {
    std::string name; // as a user types it: "fast-random-dot"
    int ordinal;
};

// What a front end needs to offer a setting: its name, what it measures, its range and clamp,
// its initial value, in words built from the numbers the writers use.
struct TSettingRule {
    TSetting id;
    std::string key;      // "dot-intensity": SettingKey(id)
    std::string property; // "DotIntensity": the engine's name for it
    TSettingType type;
    std::string unit;                    // "pixels", "inches", "pixels per inch", or ""
    std::vector<TSettingChoice> choices; // Choice settings only
    std::string initial;                 // the initial value as a user would write it
    std::string description;             // one sentence: meaning, range, clamp, initial value
    // Whole numbers with a fixed range, for front ends that word the range in their own language:
    // what a value outside becomes, and the higher limit under the large size limit, where one.
    std::optional<limits::TWholeRange> range = std::nullopt;
    std::optional<std::int32_t> largeHigh = std::nullopt;
    // Where a value for this setting goes: whole numbers and distances into their field, the
    // ordinal of a choice through StoreChoice.
    std::optional<std::int32_t> TSettingValues::*whole = nullptr;
    std::optional<double> TSettingValues::*distance = nullptr;
    std::optional<bool> TSettingValues::*flag = nullptr;
    void (*storeChoice)(TSettingValues& values, int ordinal) = nullptr;
};

// Every setting, in the order ApplySettings writes them.
const std::vector<TSettingRule>& SettingRules();

} // namespace dotforge
