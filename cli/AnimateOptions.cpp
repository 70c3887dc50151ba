// The animate command's own options, checked as strictly as the settings are: a number is a
// decimal number within its range.

#include "AnimateCommand.h"
#include "FileNames.h"
#include "NumberText.h"
#include "Options.h"
#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "picturefiles/PictureFormats.h"
#include "pixelbuffer/ThreadCount.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace dotforge::cli {
namespace {

// As the help writes a number: 360, 0.01.
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class T>
T ParseInRange(const std::string& name, std::string_view text, T low, T high) {
    if constexpr (std::is_integral_v<T>)
        return ParseWholeOption<T>(name, text, low, high);
    else
        return ParseRealOption(name, text, {low, high});
}

template <class T, class Target>
void AddNumber(CLI::App& command, const std::string& name, Target& target, T low, T high,
               const std::string& typeName, const std::string& description) {
    command
        .add_option_function<std::string>(
            name,
            [=, &target](const std::string& text) {
                target = ParseInRange<T>(name, text, low, high);
            },
            Wrapped(description))
        ->type_name(typeName);
}

void AddSourceOptions(CLI::App& animate, TAnimateOptions& options) {
    CLI::Option* depth = animate.add_option(
        "-d,--depth", options.depth,
        Wrapped("Depth pictures, one a frame: several files in order, one pattern with a frame "
                "number (frames/depth%03d.png), or one animated .gif or .webp"));
    depth->type_name("DEPTH")->allow_extra_args(false)->check(FileName(TFileKind::AnimationFrames));
    AddSceneOptions(animate, options.scene, depth);
    animate.final_callback([&options] {
        if (options.depth.empty() && !options.scene.Given())
            throw CLI::RequiredError("animate: -d DEPTH, --model FILE or --text WORDS");
    });
    AddNumber<int>(animate, "--frames", options.frames, 1, animation::kMaxFrames, "N",
                   "Frames of a turning model or text, 1.." +
                       std::to_string(animation::kMaxFrames) + " (default " +
                       std::to_string(animation::kDefaultTurntableFrames) + ")");
    AddNumber<double>(animate, "--turn", options.turn, -1e6, 1e6, "DEG",
                      "Degrees the model or text turns over the whole animation, frame k at "
                      "--yaw + k x turn / frames (default " +
                          Number(animation::kDefaultTurntableTurn) + ")");
    AddNumber<int>(animate, "--start", options.start, 0, std::numeric_limits<int>::max(), "K",
                   "First frame number a -d pattern counts from (default 0)");
}

void AddOutputOptions(CLI::App& animate, TAnimateOptions& options) {
    animate
        .add_option("-o,--output", options.output,
                    Wrapped("Animation file; the extension chooses the format: .webp "
                            "(lossless unless --quality), .gif or .mp4 (H.264). An existing "
                            "file is replaced only by a complete animation"))
        ->type_name("OUTPUT")
        ->required()
        ->check(FileName(TFileKind::Animation));
    AddNumber<double>(animate, "--fps", options.fps, animation::kMinFps, animation::kMaxFps, "F",
                      "Frames per second, " + Number(animation::kMinFps) + ".." +
                          Number(animation::kMaxFps) + " (default " +
                          Number(animation::kDefaultFps) +
                          "); GIF stores whole hundredths of a second");
    AddNumber<int>(animate, "--quality", options.quality, 1, 100, "Q",
                   "Lossy WebP at this quality, or the MP4's quality, 1..100 (MP4 default 80)");
    animate
        .add_option("--frames-dir", options.framesDir,
                    Wrapped("Also write every frame to this folder as frame000.png, "
                            "frame001.png, ..."))
        ->type_name("DIR")
        ->check(FileName(TFileKind::Folder));
}

void AddRunOptions(CLI::App& animate, TAnimateOptions& options) {
    AddNumber<std::uint32_t>(animate, "--seed", options.seed, 0,
                             std::numeric_limits<std::uint32_t>::max(), "N",
                             "Random generator state of frame 0, 0..4294967295; frame k has "
                             "seed N + k (default: from the clock)");
    animate.add_flag("--steady", options.steady,
                     Wrapped("Every frame with the same seed, so that the dots stand still where "
                             "the depth does not change"));
    AddNumber<int>(animate, "--threads", options.threads, 0, kMaxThreads, "N",
                   "Frames rendered at once, each on its own core (default 0: every core)");
    animate.add_flag("-q,--quiet", options.quiet, "No progress bar");
    animate.add_flag("--strict", options.strict,
                     Wrapped("Settings that give no viewable stereogram (warnings) are errors: "
                             "nothing is written"));
}

} // namespace

CLI::App* AddAnimateCommand(CLI::App& app, TAnimateOptions& options) {
    CLI::App* animate = app.add_subcommand(
        "animate", Wrapped("Render an animated stereogram (.webp, .gif, .mp4) from a turning "
                           "model or text, or from depth pictures one a frame"));
    animate->fallthrough();
    AddSourceOptions(*animate, options);
    animate
        ->add_option("-t,--texture", options.texture,
                     Wrapped("Texture picture for textured, colour picture for colored-dot (" +
                             PictureExtensions(", ", ", ") + ")"))
        ->type_name("TEXTURE")
        ->check(FileName(TFileKind::Picture));
    AddOutputOptions(*animate, options);
    AddRunOptions(*animate, options);
    return animate;
}

} // namespace dotforge::cli
