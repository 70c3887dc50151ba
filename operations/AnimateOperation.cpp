// animate: an animated stereogram from a turning model or text, or from depth pictures.

#include "OperationTables.h"

#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "pixelbuffer/ThreadCount.h"

#include <limits>

namespace dotforge::ops {
namespace {

// Builds the option rows of the animate operation as data; nothing is parsed or rendered here.
// Sources, Outputs and RunOptions return groups of rows, and AnimateOperation joins them, with the
// shared texture row between the first two, into one list. That list's order is the order of the
// rows in the operation. Ranges and defaults come from the animation layer's constants, and the
// help texts are built from many of the same constants, so that the words follow a changed limit.
std::vector<TOption> Sources() {
    TOption depth = CommandLineOnly(
        PathOption("depth", "DEPTH",
                   "Depth pictures, one a frame: several files in order, one pattern with a frame "
                   "number (frames/depth%03d.png), or one animated .gif or .webp"),
        'd');
    // With 36 frames and a turn of 360 degrees, frame k stands at yaw + 10k and the last frame at
    // yaw + 350, so a full turn loops without showing its first view twice.
    TOption frames = Whole(
        "frames", "N", {1, animation::kMaxFrames}, NumberWords(animation::kDefaultTurntableFrames),
        "Frames of a turning model or text, 1.." + NumberWords(animation::kMaxFrames) +
            " (default " + NumberWords(animation::kDefaultTurntableFrames) + ")");
    // A negative turn is in range and turns the other way. The help gives no range, unlike that of
    // the frame count.
    TOption turn = Real("turn", "DEG", {-1e6, 1e6}, NumberWords(animation::kDefaultTurntableTurn),
                        "Degrees the model or text turns over the whole animation, frame k at "
                        "--yaw + k x turn / frames (default " +
                            NumberWords(animation::kDefaultTurntableTurn) + ")");
    turn.unit = "degrees";
    TOption start = Whole("start", "K", {0, std::numeric_limits<int>::max()}, "0",
                          "First frame number a -d pattern counts from (default 0)");
    std::vector<TOption> options{depth};
    // The scene rows go in as their shared maker returns them, without the command line
    // restriction that is put on this operation's own rows.
    for (const TOption& option : SceneOptions())
        options.push_back(option);
    // CommandLineOnly is called without a letter here, so these three rows have long names only.
    for (TOption option : {frames, turn, start})
        options.push_back(CommandLineOnly(std::move(option)));
    return options;
}

std::vector<TOption> Outputs() {
    TOption output = CommandLineOnly(
        PathOption("output", "OUTPUT",
                   "Animation file; the extension chooses the format: .webp (lossless unless "
                   "--quality), .gif or .mp4 (H.264). An existing file is replaced only by a "
                   "complete animation"),
        'o');
    // One range serves both the row and its help, so the limits told are the limits stored.
    const TOptionRange fpsRange{animation::kMinFps, animation::kMaxFps};
    // At 20 frames per second a frame lasts 5 hundredths, which a GIF holds exactly; at 30 it
    // would be 3.33, which it cannot.
    TOption fps = Real("fps", "F", fpsRange, NumberWords(animation::kDefaultFps),
                       "Frames per second, " + RangeWords(fpsRange) + " (default " +
                           NumberWords(animation::kDefaultFps) +
                           "); GIF stores whole hundredths of a second");
    // The initial value stays empty because leaving the option out means something different for
    // each format: lossless for WebP, the default named in the help for MP4.
    TOption quality = Whole("quality", "Q", {1, 100}, "",
                            "Lossy WebP at this quality, or the MP4's quality, 1..100 (MP4 "
                            "default " +
                                NumberWords(animation::kDefaultVideoQuality) + ")");
    TOption framesDir =
        PathOption("frames-dir", "DIR",
                   "Also write every frame to this folder as frame000.png, frame001.png, ...");
    return {output, CommandLineOnly(fps), CommandLineOnly(quality), CommandLineOnly(framesDir)};
}

std::vector<TOption> RunOptions() {
    // The upper bound is the largest 32-bit seed, which a double holds exactly. The empty initial
    // value stands for a seed from the clock, which no number in the range could express.
    TOption seed = Whole("seed", "N", {0, double(std::numeric_limits<std::uint32_t>::max())}, "",
                         "Random generator state of frame 0, 0..4294967295; frame k has seed N + "
                         "k (default: from the clock)");
    TOption steady = Flag("steady", "Every frame with the same seed, so that the dots stand still "
                                    "where the depth does not change");
    TOption threads = Whole("threads", "N", {0, kMaxThreads}, "0",
                            "Frames rendered at once, each on its own core (default 0: every "
                            "core)");
    // The quiet and strict rows are already restricted by their makers. Wrapping the quiet row
    // again without a letter would reset its -q to none.
    return {CommandLineOnly(seed), CommandLineOnly(steady), CommandLineOnly(threads),
            QuietOption("No progress bar"), StrictOption()};
}

} // namespace

TOperation AnimateOperation() {
    TOperation animate{.name = "animate",
                       .summary = "Render an animated stereogram (.webp, .gif, .mp4) from a "
                                  "turning model or text, or from depth pictures one a frame",
                       .engineSettings = true,
                       .options = {}};
    // The braces around the texture row make it a group of one, so that it can be appended like
    // the others.
    for (std::vector<TOption> part : {Sources(), {TexturePictureOption()}, Outputs(), RunOptions()})
        animate.options.insert(animate.options.end(), part.begin(), part.end());
    return animate;
}

} // namespace dotforge::ops
