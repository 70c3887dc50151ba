// render, geometry and depth: a stereogram, its geometry, or the depth picture of a model or a
// text.

#include "OperationTables.h"

#include "pixelbuffer/ThreadCount.h"

#include <limits>

namespace dotforge::ops {
namespace {

// Builds the option tables of three operations as plain data; no rendering or parsing happens
// here. The operations differ in the groups they join. The stereogram takes a depth picture, the
// scene, a texture, an output file, and the run and print options. The geometry drops the run
// options and has a plot file in place of the output. The depth picture is made from the scene
// alone, so it has no depth picture input and no texture.
constexpr double kMaxSeed = std::numeric_limits<std::uint32_t>::max();

// Keeps the order of the groups and the order inside each, so {a}, {b, c} becomes a, b, c.
// Duplicates are not removed, so the groups joined must not share an option name.
std::vector<TOption> Joined(std::vector<std::vector<TOption>> parts) {
    std::vector<TOption> options;
    for (std::vector<TOption>& part : parts)
        options.insert(options.end(), part.begin(), part.end());
    return options;
}

TOption PictureOutputOption() {
    return CommandLineOnly(
        PathOption("output", "OUTPUT",
                   "Output file; the extension chooses the format: {picture-files}. An existing "
                   "file is replaced only by a complete picture"),
        'o');
}

std::vector<TOption> RunOptions() {
    // The initial value stays empty because the default comes from the clock. The range is held in
    // doubles, which represent 4294967295 exactly.
    TOption seed = Whole("seed", "N", {0, kMaxSeed}, "",
                         "Random generator state at the start, 0..4294967295; the same inputs and "
                         "seed give the same file (default: from the clock)");
    seed.spanishLabel = "Semilla";
    TOption threads = Whole("threads", "N", {0, kMaxThreads}, "0",
                            "Rows rendered at once, 0.." + NumberWords(kMaxThreads) +
                                ", 0 for every core; the picture is the same for any count "
                                "(default: every core)");
    return {seed, JpegQualityOption(), threads, QuietOption("No progress bar"), StrictOption()};
}

} // namespace

TOperation RenderOperation() {
    return {.name = "render",
            .summary = "Render a stereogram into a picture file",
            .engineSettings = true,
            .options = Joined({{DepthPictureOption()},
                               SceneOptions(),
                               {TexturePictureOption(), PictureOutputOption()},
                               RunOptions(),
                               PrintOptions()})};
}

TOperation GeometryOperation() {
    TOption plot = CommandLineOnly(PathOption(
        "plot", "FILE",
        "Also draw the geometry into FILE, SVG or PNG by its extension: the eyes, the picture and "
        "the depth planes to scale, the pattern width of each depth level, and where a setting "
        "spoils the picture. An existing file is replaced only by a complete drawing"));
    return {.name = "geometry",
            .summary = "Print the settings and the viewing geometry derived from them as JSON",
            .engineSettings = true,
            .options = Joined({{DepthPictureOption()},
                               SceneOptions(),
                               {TexturePictureOption(), plot},
                               PrintOptions()})};
}

TOperation DepthOperation() {
    TOption output =
        CommandLineOnly(PathOption("output", "DEPTH",
                                   "Depth picture file; {picture-files}. An existing file is "
                                   "replaced only by a complete picture"),
                        'o');
    // JPEG quality is listed alone instead of through RunOptions, so this operation adds no seed
    // or thread count.
    return {.name = "depth",
            .summary = "Write the depth picture of a 3D model or a text (size from --width, "
                       "--height)",
            .engineSettings = true,
            .options = Joined({SceneOptions(), {output, JpegQualityOption()}})};
}

} // namespace dotforge::ops
