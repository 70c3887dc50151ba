#pragma once

#include "engine/SettingRules.h"
#include "engine/StereogramTypes.h"
#include "engine/Viewability.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dotforge {

// The steps of working out the geometry, in the order they run.
enum class TGeometryStep : std::uint8_t {
    None,
    ViewDistance,          // the viewing distance in pixels: DPI x observation distance
    EyeSeparation,         // the eyes' 2.5 inches in pixels
    FarDepth,              // the far plane's distance in pixels: DPI x far depth
    PatternRatio,          // eye separation x far / (far + view)
    PatternWidth,          // that ratio in whole pixels
    PatternPhase,          // where the pattern starts: needs a pattern at least 1 column wide
    NearDepth,             // the near plane's distance in pixels: DPI x near depth
    DepthOfLevel,          // a depth level's distance in whole pixels
    SeparationOfLevel,     // a depth level's separation
    FarDepthForSeparation, // the separation's writer: the far depth giving that separation
};

// The arithmetic fault a failed step raises; each is one of the engine's error classes.
enum class TArithmeticFault : std::uint8_t { ZeroDivide, InvalidOp, Overflow, DivByZero };

// What a run refuses before it renders, besides the geometry.
enum class TRunCheck : std::uint8_t {
    None,
    NoDepthPicture,
    NoKindPicture,     // the kind's texture or colour picture is missing
    ColourPictureSize, // coloured dots: the colour picture is not the depth picture's size
    OutputSize,        // coloured dots: the output is not the depth picture's size
    PatternTooNarrow,  // the textured kinds: a pattern under one pixel wide
    OversamplingRange, // the textured kinds: oversampling outside 1 to 8
    TexturedColumns,   // the textured kinds: more oversampled columns than a row holds
};

// Why settings give no picture, as data: the write that raised (when one did), the step or check
// that failed, and the numbers it worked from.
struct TResolveFailure {
    // The setting whose writer raised; nullopt when every write went through and the run (or a
    // report of its geometry) is what fails.
    std::optional<TSetting> writer;
    TGeometryStep step = TGeometryStep::None;
    std::optional<TArithmeticFault> fault;
    TRunCheck check = TRunCheck::None;
    std::int32_t level = 0;      // the depth level of the level steps
    std::int32_t separation = 0; // the separation's writer: the value written
    // The separation's writer: the eyes' 2.5 inches in whole pixels, where the far plane lies
    // infinitely far.
    std::int32_t eyeSeparation = 0;
    // The settings the failed step worked from: those given, where a writer raised.
    TStereogramSettings settings;
    // The engine's own message, as its error carries it.
    std::string message;
};

// The settings in force, what the engine derives from them, and what stands in the way.
struct TResolution {
    TStereogramSettings settings;
    TStereogramGeometry geometry;
    // The geometry cannot be derived: a writer raised (the settings are then those before it)
    // or the settings in force give none.
    std::optional<TResolveFailure> failure;
    // What a run would refuse besides the geometry: a missing picture, a textured pattern it
    // cannot tile.
    std::optional<TResolveFailure> refusal;
    // Settings that render but give no viewable stereogram; empty when the geometry fails.
    std::vector<TViewProblem> problems;
};

// The kind's texture or colour picture is missing: what the run raises for it, or nothing.
std::optional<TResolveFailure> KindPictureRefusal(const TStereogramSettings& settings);

// What a run of these settings would raise first, or nothing.
const TResolveFailure* RunFailure(const TResolution& resolution);

// The pictures a resolution starts from; an empty one is left out.
struct TResolveInputs {
    TPicture depth;
    TPicture texture;
    // false: the sizes as the writes leave them, before a kind that takes the depth picture's
    // size takes it.
    bool takeDepthSize = true;
};

// A new engine's settings with the pictures and the values written as every front end writes
// them: the size limit first (so that a large depth picture may grow the output), the pictures,
// the values in the order of ApplySettings, then the output sized to the depth picture for the
// kinds that take its size. A writer that raises stops there, as ApplySettings does.
TResolution Resolve(const TSettingValues& values, const TResolveInputs& inputs = {});

// Settings taken as they are (an engine's own, or those a resolution gave, with other pictures):
// their geometry, what a run would refuse, and their problems.
// kept holds the values a derivation leaves as they were (the blur divisor, without blur).
TResolution ResolveAsIs(const TStereogramSettings& settings, const TStereogramGeometry& kept = {});

// The same settings with other pictures that leave the output's size as it is (scaled or cropped
// to it); the texture stays when empty.
TResolution WithPictures(const TResolution& resolution, const TPicture& depth,
                         const TPicture& texture);

} // namespace dotforge
