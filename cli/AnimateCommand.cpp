// dotforge-cli animate: depth frames from a source, each rendered as `render` would render it,
// into one animation file.

#include "AnimateCommand.h"

#include "CliErrors.h"
#include "CommandLineDepth.h"
#include "CommandLineRequest.h"
#include "InterruptStop.h"
#include "PictureIo.h"
#include "ProgressBar.h"
#include "engine/Kinds.h"
#include "job/AnimationJob.h"
#include "pixelbuffer/ThreadCount.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace dotforge::cli {
namespace {

using namespace dotforge::animation;

// The model file is read in a child process: read before any thread of ours starts, since a
// child forked beside running threads can find a lock taken that no one will release.
std::shared_ptr<const scene::TModel> TurntableModel(const TAnimateOptions& options,
                                                    const TDepthFrame& frame) {
    if (!options.scene.Given()) return nullptr;
    const TSceneOptions& scene = options.scene;
    return std::make_shared<const scene::TModel>(
        scene.textGiven ? TextTurntableModel(scene.text, frame.width, frame.height, scene.textStyle)
                        : LoadSceneModel(scene.model));
}

std::unique_ptr<IDepthFrames> Turntable(const TAnimateOptions& options, const TDepthFrame& frame,
                                        std::shared_ptr<const scene::TModel> model,
                                        std::stop_token stop) {
    const TSceneOptions& scene = options.scene;
    return TurntableFrames(std::move(model), frame.width, frame.height, scene.view, scene.style,
                           {options.frames.value_or(kDefaultTurntableFrames),
                            options.turn.value_or(kDefaultTurntableTurn),
                            UsableThreads(options.threads)},
                           stop);
}

std::unique_ptr<IDepthFrames> DepthFramesFor(const TAnimateOptions& options,
                                             const TDepthFrame& frame,
                                             std::shared_ptr<const scene::TModel> model,
                                             std::stop_token stop) {
    if (model) return Turntable(options, frame, std::move(model), stop);
    const std::vector<std::string>& names = options.depth;
    if (names.size() == 1 && IsFramePattern(names[0])) {
        try {
            return DepthFiles(NumberedFiles(names[0], options.start.value_or(0)));
        } catch (const std::invalid_argument& error) {
            throw EUsageError(error.what());
        }
    }
    if (names.size() == 1 && IsAnimatedPictureName(names[0]))
        return AnimatedPictureFrames(names[0]);
    for (const std::string& name : names)
        if (names.size() > 1 && IsAnimatedPictureName(name))
            throw EUsageError("-d " + name +
                              ": an animated picture gives all the frames, and comes alone");
    if (names.size() > kMaxFrames)
        throw EUsageError("more than " + std::to_string(kMaxFrames) + " depth pictures");
    return DepthFiles({names.begin(), names.end()});
}

// As the system will find them: "./a.gif" and "sub/../a.gif" are "a.gif".
bool SamePlace(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
    if (error) return false;
    return first == std::filesystem::weakly_canonical(b, error) && !error;
}

// Options that only one kind of source or output takes, refused before any work.
TAnimationFormat CheckCombinations(const TAnimateOptions& options) {
    const std::optional<TAnimationFormat> format = AnimationFormatOf(options.output);
    if (!format)
        throw EUsageError("'" + options.output +
                          "': the animation's name must end in .webp, .gif or .mp4");
    if (options.quality && *format == TAnimationFormat::Gif)
        throw EUsageError("--quality applies to .webp and .mp4 output only");
    if ((options.frames || options.turn) && !options.scene.Given())
        throw EUsageError("--frames and --turn apply to --model and --text only");
    if (options.start && (options.depth.size() != 1 || !IsFramePattern(options.depth[0])))
        throw EUsageError("--start applies to a -d pattern with a frame number only");
    if (!options.framesDir.empty() && SamePlace(options.framesDir, options.output))
        throw EUsageError("--frames-dir names the animation file itself (" + options.output +
                          "); the frames need a folder of their own");
    return *format;
}

// What every frame shares; each frame adds its depth picture.
job::TRenderRequest FrameRequest(const TAnimateOptions& options, const TSettingValues& settings,
                                 const TPrintOptions& print, const TPicture& texture) {
    job::TRenderRequest request;
    request.settings = settings;
    request.texture = texture;
    request.textureName = options.texture;
    request.print = print;
    return request;
}

// The settings' clamps, problems and failures, told as render tells them before any frame is made.
// The depth pictures' content does not change them; a kind that takes the depth picture's size
// takes the colour picture's, which must be the same.
void ReportSettings(const job::TRenderRequest& frames, bool strict) {
    job::TRenderRequest request = frames;
    if (KindRule(request.settings.StereoType.value_or(TStereogramSettings{}.StereoType))
            .sizesToDepth)
        request.depth.picture = request.texture;
    const job::TPreparedJob prepared = job::Prepare(request);
    // Settings without a geometry fail every frame: said once, before anything is written.
    job::CheckGeometry(prepared, job::CommandLineSpelling());
    job::CheckOutputSize(prepared, request.print, job::CommandLineSpelling());
    ReportNotes(prepared, strict, std::cerr);
}

job::TAnimationRequest AnimationRequest(const TAnimateOptions& options,
                                        job::TRenderRequest frames) {
    job::TAnimationRequest request;
    request.frame = std::move(frames);
    request.seeds = {options.seed, options.steady};
    request.threads = options.threads;
    return request;
}

} // namespace

int RunAnimate(const TAnimateOptions& options, const TSettingValues& settings,
               const TPrintOptions& print) {
    const TAnimationFormat format = CheckCombinations(options);
    CheckUsage(settings, print, options.texture);
    // The texture is checked before the first pass over a turning model, which can take seconds,
    // and a colour picture sets the size a turning model's frames are made at.
    const TPicture texture =
        options.texture.empty() ? TPicture() : LoadPictureAs(options.texture, "texture", std::cerr);
    const job::TRenderRequest frameRequest = FrameRequest(options, settings, print, texture);
    const TDepthFrame frame =
        options.scene.Given() ? job::MadeDepthFrame(frameRequest) : DepthFrameFor(settings);
    // Nothing is written yet while the model is read: an interrupt may end the program there.
    std::shared_ptr<const scene::TModel> model = TurntableModel(options, frame);
    // Before the render threads, which must not take the signals, and before the first pass over
    // a turning model, which may take a while.
    TInterruptStop interrupt;
    ReportSettings(frameRequest, options.strict);
    const std::unique_ptr<IFrameWriter> file =
        AnimationFile(options.output, format, {options.fps, options.quality});
    std::vector<IFrameWriter*> writers;
    std::unique_ptr<IFrameWriter> folder;
    if (!options.framesDir.empty()) {
        folder = FramesFolder(options.framesDir);
        writers.push_back(folder.get());
    }
    writers.push_back(file.get()); // last: it cannot be put back once in place
    const std::unique_ptr<IDepthFrames> frames =
        DepthFramesFor(options, frame, std::move(model), interrupt.Token());
    const job::TAnimationRequest request = AnimationRequest(options, frameRequest);
    std::optional<TCountBar> bar;
    if (!options.quiet && TProgressBar::WantedOn(stderr)) bar.emplace(stderr, "frames");
    const bool done = job::RenderAnimation(
        *frames, request, writers,
        [&bar](int framesDone, int total) {
            if (bar) bar->Show(framesDone, total);
        },
        interrupt.Token());
    if (!done) throw std::runtime_error("interrupted: nothing was written");
    return 0;
}

} // namespace dotforge::cli
