#pragma once

#include "engine/Stereogram.h"

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace dotforge::cli {

// The settings as given on the command line; one left out keeps the engine's initial value.
struct TSettingOptions {
    std::optional<TStereoGramType> kind;
    std::optional<TBlurType> blur;
    std::optional<std::int32_t> dotIntensity;
    std::optional<TRandomDotColorType> dotColor;
    std::optional<std::int32_t> oversampling;
    std::optional<double> observDistance;
    std::optional<double> maxDepth;
    std::optional<double> minDepth;
    std::optional<std::int32_t> dpi;
    std::optional<std::int32_t> height;
    std::optional<std::int32_t> width;
    std::optional<std::int32_t> separation;
};

// Empty means not given: an empty file name is refused as the command line is read.
struct TPictureOptions {
    std::string depth;
    std::string texture;
};

struct TRenderOptions {
    TPictureOptions pictures;
    std::string output;
    std::optional<std::uint32_t> seed;
    std::optional<int> quality;
    bool quiet = false;
};

inline constexpr int kDefaultJpegQuality = 80;

void AddSettingOptions(CLI::App& app, TSettingOptions& settings);
void AddPictureOptions(CLI::App& command, TPictureOptions& pictures, bool depthRequired);
void AddRenderOptions(CLI::App& render, TRenderOptions& options);

// Writes the given settings through the engine's writers in the order the main window uses, so
// that the engine clamps and derives exactly as it does there; the separation comes last because
// it rewrites the far depth from everything before it.
void ApplySettings(TStereogram& engine, const TSettingOptions& settings);

} // namespace dotforge::cli
