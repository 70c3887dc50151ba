// reveal: a stereogram back to its depth picture.

#include "OperationTables.h"

#include "pixelbuffer/ThreadCount.h"

namespace dotforge::ops {

// Describes the operation that turns a stereogram back into depth, with its options listed
// directly instead of joined from groups. One input picture leads to one depth output, and two
// more pictures can be asked for: the overlay and the match quality. The engine's settings are
// offered as well.
TOperation RevealOperation() {
    TOption picture = CommandLineOnly(
        PathOption("picture", "PICTURE", "The stereogram: .bmp, .jpg/.jpeg or .png"));
    TOption output = CommandLineOnly(
        PathOption("output", "DEPTH",
                   "Depth picture file; .bmp, .jpg/.jpeg or .png. An existing file is replaced "
                   "only by a complete picture"),
        'o');
    TOption overlay = CommandLineOnly(
        PathOption("overlay", "OUT",
                   "Also write the picture against itself shifted by the pattern width found, "
                   "where the shape shows at once"));
    TOption confidence = CommandLineOnly(
        PathOption("confidence", "OUT",
                   "Also write the match quality per pixel, white for a sure match, black where "
                   "the depth was filled in from the neighbours"));
    // Only the help of the shared option is replaced, since up to three pictures may be written
    // here. The new text spells out the range and the default, so a change to the shared option
    // must be repeated in it.
    TOption quality = JpegQualityOption();
    quality.help = "JPEG quality of the pictures written, 1..100 (default 80)";
    TOption threads = Whole("threads", "N", {0, kMaxThreads}, "0",
                            "Rows matched at once; 0 takes every core (default). The result does "
                            "not depend on it");
    return {.name = "reveal",
            .summary = "Recover the depth picture from an autostereogram (render settings "
                       "optional)",
            .engineSettings = true,
            .options = {picture, output, overlay, confidence, quality, threads,
                        QuietOption("Do not report the pattern width found")}};
}

} // namespace dotforge::ops
