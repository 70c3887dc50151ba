#pragma once

#include "engine/PaperSizes.h"
#include "engine/SettingLimits.h"
#include "engine/StereogramTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dotforge {

class TStereogram;
enum class TGeometryStep : std::uint8_t; // engine/Resolution.h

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
// spell it: "max-depth". The engine's settings take it from their rules.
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

// A setting's value as the engine holds it: a flag, a whole number (a choice by its ordinal) or a
// distance.
using TSettingValue = std::variant<bool, std::int32_t, double>;

// What writing a setting does to the geometry, after the setting's own writer.
enum class TGeometryRefresh : std::uint8_t {
    None,   // nothing: the geometry does not depend on it
    Update, // derives it anew; where it cannot be derived, a run (or CheckedGeometry) raises
    // derives it from the new value first: the value is written only when that works, and the
    // writer raises the derivation's arithmetic error otherwise, leaving everything as it was
    Checked,
};

struct TSettingChoice {
    std::string name; // as a user types it: "fast-random-dot"
    int ordinal;
};

// What a front end needs to offer a setting: its name, what it measures, its range and clamp,
// its initial value, in words built from the numbers the writers use. And what the engine needs
// to write and read it: its fields, its clamping writer and what a write does to the geometry,
// which the engine's writers, the resolution, the window and the geometry report go through.
struct TSettingRule {
    TSetting id;
    std::string key;      // "dot-intensity", which SettingKey(id) gives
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

    // The engine's side, made from the setting's field in TSettingValues, its field in
    // TStereogramSettings (the separation's in TStereogramGeometry) and its writer.
    // The value a set of settings gives for it, if any.
    std::optional<TSettingValue> (*given)(const TSettingValues& values) = nullptr;
    // Writes a value of the setting's alternative of TSettingValue into settings, with its
    // clamps and what it derives (another kind's oversampling, the separation's far depth). The
    // separation's writer raises the arithmetic error of the geometry step it needs, which it
    // names in step when given; the other writers do not raise.
    void (*write)(TStereogramSettings& settings, const TSettingValue& value,
                  TGeometryStep* step) = nullptr;
    // The value in force.
    TSettingValue (*read)(const TStereogramSettings& settings,
                          const TStereogramGeometry& geometry) = nullptr;
    TGeometryRefresh refresh = TGeometryRefresh::None;
    // The height and the width: the side of a sheet (TSettingValues::Paper) that gives them.
    double TPaperSize::*sheetSide = nullptr;
    // Where the geometry report (job::GeometryReport) gives the setting; its entries come in the
    // order of their places: those below kReportGeometry before the derived geometry, the others
    // after it, among the print choices (the places below).
    int reportPlace = 0;
    // A flag the report gives by name: its names for off and on; others give their values.
    std::array<const char*, 2> reportNames{};
};

// The places in the geometry report of the derived geometry and the print choices.
inline constexpr int kReportGeometry = 100;
inline constexpr int kReportPrint = 200;
inline constexpr int kReportPaper = kReportPrint + 10;
inline constexpr int kReportFit = kReportPrint + 20;
inline constexpr int kReportGuides = kReportPrint + 30;

// Every setting, in the order ApplySettings writes them.
const std::vector<TSettingRule>& SettingRules();

// The rule of one of the engine's settings; nullptr for what a render takes besides them (the
// pictures and the print choices).
const TSettingRule* SettingRule(TSetting setting);

} // namespace dotforge
