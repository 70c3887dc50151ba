#pragma once

#include "engine/Errors.h"
#include "engine/Guides.h"
#include "engine/Resolution.h"
#include "engine/SettingRules.h"
#include "engine/Stereogram.h"
#include "job/ProblemText.h"
#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/StopToken.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dotforge::job {

// What a print needs beyond the engine's settings: how the pictures are fitted to the output and
// whether guide marks are added.
struct TPrintChoices {
    std::string paperName; // as given, for the geometry report
    bool fit = false;
    bool scaleTexture = false;
    std::optional<TGuidesPlace> guides;
};

// What was made in place of a depth picture file, for the geometry report.
struct TMadeDepth {
    bool made = false;
    bool fromText = false;
    int width = 0;
    int height = 0;
    std::string font; // the text's font as it was chosen
};

// Where the depth picture comes from: a picture (a file read, an array, an animation's frame),
// or a maker (a model or a text) called with the output size the settings give, so that
// rendering the made picture and rendering it saved and read back give the same stereogram.
struct TDepthSource {
    TPicture picture;
    std::string name; // the file's name for messages; empty for an array or a frame
    std::function<TPicture(int width, int height, TMadeDepth& made)> make;
};

struct TRenderRequest {
    TSettingValues settings;
    TDepthSource depth;
    TPicture texture;
    std::string textureName;
    TPrintChoices print;
    // A depth picture larger than the output only shows its centre: cut to it before the run
    // (the same stereogram, without copying a huge picture into the run's buffers).
    bool cropDepth = false;
    std::optional<std::uint32_t> seed;
    std::int32_t threads = 0; // 0 takes every core
    // How the front end names settings in the messages of the failures raised; none: the
    // engine's own messages, as the classic window shows them.
    const TSpelling* spelling = &CommandLineSpelling();
};

// Choices that cannot work together whatever the values, found before any work.
enum class TUsageProblem : std::uint8_t {
    PaperWithSizes,     // a paper size and a width or height
    TextureNotUsed,     // a texture for a kind that makes its own
    FitSizesToDepth,    // fitting the depth picture for a kind that takes its size
    ScaleTextureUnused, // scaling a texture for a kind that tiles none
};

struct TUsage {
    TUsageProblem problem;
    TStereoGramType kind;
};

std::optional<TUsage> UsageProblem(const TSettingValues& settings, const TPrintChoices& print,
                                   bool textureGiven);
// In plain English, with the front end's names.
std::string UsageText(const TUsage& usage, const TSpelling& spelling);

// A size the classic limit cut down: the picture still renders, at the size told.
struct TClampNote {
    // HalfSide: the DPI, held to half the shorter side the picture had when it was written.
    enum class TLimit : std::uint8_t { Classic, LargeSide, LargeArea, HalfSide };
    TSetting side; // Width, Height, or DPI
    std::int32_t asked;
    std::int64_t limit; // of the side, or of the whole picture's pixels
    std::int32_t rendered;
    TLimit kind = TLimit::Classic;
};
std::string ClampText(const TClampNote& note, const TSpelling& spelling);

// Raised where a job cannot give its picture: the engine's message and its cause in the front
// end's words (without a spelling, the engine's message alone), with the failure as data.
class EJobFailure : public EStereogramError {
  public:
    EJobFailure(TResolveFailure failure, const TPictureNames& pictures, const TSpelling* spelling)
        : EStereogramError(spelling ? FailureText(failure, *spelling, pictures) : failure.message),
          failure_(std::move(failure)) {}
    const TResolveFailure& Failure() const { return failure_; }

  private:
    TResolveFailure failure_;
};

// The settings resolved with the pictures: what a run renders, and what it tells.
struct TPreparedJob {
    // As the geometry report shows it: the pictures as given (fitted and scaled as asked).
    TResolution resolution;
    // What the run renders: the same, with the depth picture cut to what the output shows.
    TStereogramSettings runSettings;
    TMadeDepth made;
    std::vector<TClampNote> clamps;
    TPictureNames pictures;
};

// Makes the depth picture where the source makes one, resolves, fits and crops. Raises
// EJobFailure where a setting's writer raises; what the run would refuse is left to Run, so
// that a report of the geometry can still be made.
TPreparedJob Prepare(const TRenderRequest& request);

// Settings kept as a whole (a window's, written control by control): rendered as they are.
TPreparedJob PrepareAsIs(const TStereogramSettings& settings);

// The settings' size and DPI before any picture: the size a made depth picture gets.
struct TDepthFrame {
    int width = 0;
    int height = 0;
    std::int32_t dpi = 0;
};
// Raises EJobFailure where a setting's writer raises.
TDepthFrame DepthFrameFor(const TSettingValues& settings,
                          const TSpelling& spelling = CommandLineSpelling());
// The size a model's or a text's depth picture is made at for this request: the output's, or the
// colour picture's for a kind that takes the depth picture's size (refused without one).
TDepthFrame MadeDepthFrame(const TRenderRequest& request);

// The picture the job writes: the output with its guide band.
struct TOutputSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
TOutputSize OutputSize(const TPreparedJob& job, const TPrintChoices& print);

// Guides add rows to a picture that the limits already hold at its largest: refused before the
// run (std::runtime_error) where the picture written would be larger than pictures are read back.
void CheckOutputSize(const TPreparedJob& job, const TPrintChoices& print,
                     const TSpelling& spelling);

// Raises EJobFailure where the geometry cannot be derived.
void CheckGeometry(const TPreparedJob& job, const TSpelling& spelling);

// progress gets the percentage done after every row, on the calling thread.
using TRunProgress = std::function<void(int percent)>;

// Renders the prepared job, guides added as asked. Raises EJobFailure where the run fails;
// returns nothing when stop was requested.
std::optional<TPicture> Run(const TPreparedJob& job, const TRenderRequest& request,
                            TStopToken stop = {}, const TRunProgress& progress = {});

// Runs jobs one after another on one engine, which keeps its result and depth buffers and its
// separation table from run to run: a front end that renders picture after picture of one size (a
// live page) then makes them once. Only a picture up to kMostPixelsKept keeps them; a poster's
// would hold its memory long after. One thread at a time.
class TRunner {
  public:
    static constexpr std::int64_t kMostPixelsKept = std::int64_t{1} << 22;

    // As job::Run.
    std::optional<TPicture> Run(const TPreparedJob& job, const TRenderRequest& request,
                                TStopToken stop = {}, const TRunProgress& progress = {});
    // As Run, but hands the engine's own rows to take instead of making a picture of them, and
    // adds no guides: a front end that converts every pixel into a format of its own spares a
    // copy of the picture. Returns false when stop was requested.
    bool RunRows(const TPreparedJob& job, const TRenderRequest& request,
                 const std::function<void(const TFastDIBVesk& rows)>& take, TStopToken stop = {},
                 const TRunProgress& progress = {});

  private:
    // Sets the engine up for the job and runs it; false when stop was requested.
    bool Generate(const TPreparedJob& job, const TRenderRequest& request, TStopToken stop,
                  const TRunProgress& progress);

    std::optional<TStereogram> engine_;
};

} // namespace dotforge::job
