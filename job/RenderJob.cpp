// One render, whatever the front end: the depth picture made or given, the settings resolved,
// the pictures fitted, the run, and the guide marks.

#include "job/RenderJob.h"

#include "engine/Errors.h"
#include "engine/Kinds.h"
#include "picturefiles/PictureScaling.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dotforge::job {
namespace {

// The largest size of the picture's shape that fits the box, at least 1 x 1.
std::pair<int, int> FittedSize(int width, int height, int boxWidth, int boxHeight) {
    const double scale =
        std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, boxWidth),
            std::clamp(static_cast<int>(std::lround(height * scale)), 1, boxHeight)};
}

TPicture FittedDepth(const TStereogramSettings& s) {
    const TPicture& depth = s.DepthMap;
    if (!depth.HasBitmap()) return {};
    const auto [width, height] = FittedSize(depth.Width(), depth.Height(), s.Width, s.Height);
    return TPicture(ScaleBitmap(*depth.Bitmap(), width, height, TScaleColours::Linear));
}

TPicture ScaledTexture(const TStereogramSettings& s) {
    const TPicture& texture = s.MaskMap;
    if (!texture.HasBitmap()) return {};
    const std::int32_t width = DistancesPatternWidth(s);
    if (width < 1) return {}; // no pattern to fit; the run says why
    const auto height = static_cast<int>(std::max<long>(
        1, std::lround(static_cast<double>(texture.Height()) * width / texture.Width())));
    return TPicture(ScaleBitmap(*texture.Bitmap(), width, height, TScaleColours::Srgb));
}

TResolution Fitted(TResolution resolution, const TPrintChoices& print) {
    if (print.fit) resolution = WithPictures(resolution, FittedDepth(resolution.settings), {});
    if (print.scaleTexture)
        resolution = WithPictures(resolution, {}, ScaledTexture(resolution.settings));
    return resolution;
}

// The part of a side of length depth that an output side of length output shows: the engine
// centres the depth picture with (output - depth) div 2, truncated toward zero.
std::pair<int, int> ShownSpan(int depth, int output) {
    if (depth <= output) return {0, depth};
    return {-((output - depth) / 2), output};
}

// Only what the output shows of a larger depth picture: the same stereogram.
TPicture CroppedDepth(const TStereogramSettings& s) {
    const TBitmap* depth = s.DepthMap.Bitmap();
    if (depth == nullptr) return {};
    // The formats the picture readers give for depth files: 24-bit colour and 8-bit grey.
    std::size_t pixelBytes = 0;
    if (depth->Format() == TPixelFormat::pf24bit) pixelBytes = 3;
    if (depth->Format() == TPixelFormat::pf8bit) pixelBytes = 1;
    if (pixelBytes == 0) return {};
    const auto [left, width] = ShownSpan(depth->Width(), s.Width);
    const auto [top, height] = ShownSpan(depth->Height(), s.Height);
    if (width == depth->Width() && height == depth->Height()) return {};
    TBitmap shown(width, height, depth->Format());
    shown.Palette() = depth->Palette();
    for (int y = 0; y < height; ++y) {
        const auto row = depth->Row(top + y).subspan(static_cast<std::size_t>(left) * pixelBytes,
                                                     static_cast<std::size_t>(width) * pixelBytes);
        std::copy(row.begin(), row.end(), shown.Row(y).begin());
    }
    return TPicture(std::move(shown));
}

// A side asked for that the large limit cut: beyond a side's limit, or beyond what the other side
// leaves of the area.
std::optional<TClampNote> LargeClamp(TSetting side, std::int32_t asked, std::int32_t rendered,
                                     const limits::TWholeRange& range) {
    using TLimit = TClampNote::TLimit;
    if (asked <= rendered || asked < range.low) return std::nullopt;
    if (asked > range.high && rendered == range.high)
        return TClampNote{side, asked, range.high, rendered, TLimit::LargeSide};
    return TClampNote{side, asked, limits::kLargePixels, rendered, TLimit::LargeArea};
}

// Only where a limit is what cut the size: a kind that takes the depth picture's size takes it
// instead.
std::vector<TClampNote> ClampNotes(const TSettingValues& given, const TStereogramSettings& s) {
    std::vector<TClampNote> notes;
    // The lower bound of the DPI is part of its range, as --help gives it; only the hold to half
    // the picture's side changes a DPI in range without saying so.
    if (given.DPI && *given.DPI >= limits::kDpi.low && s.DPI < *given.DPI)
        notes.push_back({TSetting::DPI, *given.DPI, 0, s.DPI, TClampNote::TLimit::HalfSide});
    if (KindRule(s.StereoType).sizesToDepth) return notes;
    if (s.SizeLimit == TSizeLimit::slLarge) {
        if (given.Width)
            if (auto note = LargeClamp(TSetting::Width, *given.Width, s.Width, limits::kLargeWidth))
                notes.push_back(*note);
        if (given.Height)
            if (auto note =
                    LargeClamp(TSetting::Height, *given.Height, s.Height, limits::kLargeHeight))
                notes.push_back(*note);
        return notes;
    }
    if (given.Width && *given.Width > limits::kWidth.high && s.Width == limits::kWidth.high)
        notes.push_back({TSetting::Width, *given.Width, limits::kWidth.high, s.Width});
    if (given.Height && *given.Height > limits::kHeight.high && s.Height == limits::kHeight.high)
        notes.push_back({TSetting::Height, *given.Height, limits::kHeight.high, s.Height});
    return notes;
}

const char* TexturedKindName() {
    for (const TKindRule& kind : KindRules())
        if (kind.picture == TKindPicture::Texture) return kind.name;
    return "";
}

} // namespace

std::optional<TUsage> UsageProblem(const TSettingValues& settings, const TPrintChoices& print,
                                   bool textureGiven) {
    const TStereoGramType type = settings.StereoType.value_or(TStereogramSettings{}.StereoType);
    const TKindRule& kind = KindRule(type);
    if (settings.Paper && (settings.Width || settings.Height))
        return TUsage{TUsageProblem::PaperWithSizes, type};
    if (print.fit && kind.sizesToDepth) return TUsage{TUsageProblem::FitSizesToDepth, type};
    if (print.scaleTexture && kind.picture != TKindPicture::Texture)
        return TUsage{TUsageProblem::ScaleTextureUnused, type};
    if (textureGiven &&
        (kind.picture == TKindPicture::None || kind.picture == TKindPicture::OwnTexture))
        return TUsage{TUsageProblem::TextureNotUsed, type};
    return std::nullopt;
}

std::string UsageText(const TUsage& usage, const TSpelling& spelling) {
    const TKindRule& kind = KindRule(usage.kind);
    switch (usage.problem) {
    case TUsageProblem::PaperWithSizes:
        return spelling.name(TSetting::Paper) + " sets the width and height; give either " +
               spelling.name(TSetting::Paper) + " or " + spelling.name(TSetting::Width) + "/" +
               spelling.name(TSetting::Height);
    case TUsageProblem::FitSizesToDepth:
        return spelling.name(TSetting::Fit) + " does not apply to " + kind.name +
               ", whose output takes the depth picture's size";
    case TUsageProblem::ScaleTextureUnused:
        return spelling.name(TSetting::ScaleTexture) + " applies to the " + TexturedKindName() +
               " kind only, the one that tiles a texture you give";
    case TUsageProblem::TextureNotUsed:
        return std::string(kind.name) +
               (kind.picture == TKindPicture::None ? " makes its own dots; "
                                                   : " makes its own texture; ") +
               spelling.name(TSetting::Texture) + " is not used";
    }
    return {};
}

std::string ClampText(const TClampNote& note, const TSpelling& spelling) {
    const bool width = note.side == TSetting::Width;
    const std::string asked =
        std::string(width ? "width " : "height ") + std::to_string(note.asked);
    const std::string rendered =
        "; rendered " + std::to_string(note.rendered) + (width ? " wide" : " high");
    switch (note.kind) {
    case TClampNote::TLimit::Classic:
        return asked + " is above the classic limit of " + std::to_string(note.limit) + rendered +
               " (add " + spelling.name(TSetting::Large) + " for bigger pictures)";
    case TClampNote::TLimit::LargeSide:
        return asked + " is above the large limit of " + std::to_string(note.limit) + rendered;
    case TClampNote::TLimit::HalfSide:
        return spelling.name(TSetting::DPI) + " " + std::to_string(note.asked) +
               " is held to half the shorter side the picture has when the DPI is written, "
               "before its sizes; rendered at " +
               std::to_string(note.rendered) + " DPI (" + spelling.name(TSetting::Paper) +
               " sets a sheet's sides first)";
    case TClampNote::TLimit::LargeArea:
        return asked + " would make the picture more than the large limit of " +
               std::to_string(note.limit) + " pixels in all" + rendered;
    }
    return {};
}

TDepthFrame DepthFrameFor(const TSettingValues& settings, const TSpelling& spelling) {
    const TResolution resolution =
        Resolve(settings, {.depth = {}, .texture = {}, .takeDepthSize = false});
    if (resolution.failure && resolution.failure->writer)
        throw EJobFailure(*resolution.failure, {}, &spelling);
    const TStereogramSettings& s = resolution.settings;
    return {s.Width, s.Height, s.DPI};
}

// A made depth picture takes the output's size; a kind that takes the depth picture's size takes
// the colour picture's instead, which must be the depth picture's, and refuses to go without it.
TDepthFrame MadeDepthFrame(const TRenderRequest& request) {
    TDepthFrame frame = request.spelling ? DepthFrameFor(request.settings, *request.spelling)
                                         : DepthFrameFor(request.settings);
    const TStereoGramType kind =
        request.settings.StereoType.value_or(TStereogramSettings{}.StereoType);
    if (!KindRule(kind).sizesToDepth) return frame;
    if (!request.texture.HasBitmap()) {
        TStereogramSettings settings = Resolve(request.settings).settings;
        if (std::optional<TResolveFailure> missing = KindPictureRefusal(settings))
            throw EJobFailure(*missing, {}, request.spelling);
    }
    frame.width = request.texture.Width();
    frame.height = request.texture.Height();
    return frame;
}

TPreparedJob Prepare(const TRenderRequest& request) {
    TPreparedJob job;
    job.pictures = {request.depth.name, request.textureName};
    TPicture depth = request.depth.picture;
    if (request.depth.make) {
        const TDepthFrame frame = MadeDepthFrame(request);
        depth = request.depth.make(frame.width, frame.height, job.made);
    }
    TResolution resolution = Resolve(request.settings, {depth, request.texture});
    if (resolution.failure && resolution.failure->writer)
        throw EJobFailure(*resolution.failure, job.pictures, request.spelling);
    job.resolution = Fitted(std::move(resolution), request.print);
    job.clamps = ClampNotes(request.settings, job.resolution.settings);
    job.runSettings = job.resolution.settings;
    if (request.cropDepth && !request.print.fit)
        if (TPicture shown = CroppedDepth(job.runSettings); shown.HasBitmap())
            job.runSettings.DepthMap = std::move(shown);
    return job;
}

TOutputSize OutputSize(const TPreparedJob& job, const TPrintChoices& print) {
    const TStereogramSettings& s = job.runSettings;
    const std::int64_t band = print.guides ? GuideRows(s.DPI) : 0;
    return {s.Width, s.Height + band};
}

void CheckOutputSize(const TPreparedJob& job, const TPrintChoices& print,
                     const TSpelling& spelling) {
    const TOutputSize size = OutputSize(job, print);
    const bool sideTooLong = size.height > limits::kLargeHeight.high;
    const bool tooManyPixels = size.width * size.height > limits::kLargePixels;
    if (!sideTooLong && !tooManyPixels) return;
    const std::string limit = sideTooLong ? std::to_string(limits::kLargeHeight.high) + " rows"
                                          : std::to_string(limits::kLargePixels) + " pixels in all";
    throw std::runtime_error(
        spelling.name(TSetting::Guides) + " adds " +
        std::to_string(size.height - job.runSettings.Height) + " rows: the picture would be " +
        std::to_string(size.width) + " x " + std::to_string(size.height) +
        " pixels, more than the " + limit + " a picture can have to be read again; lower " +
        spelling.name(TSetting::Height) + " or " + spelling.name(TSetting::DPI));
}

TPreparedJob PrepareAsIs(const TStereogramSettings& settings) {
    TPreparedJob job;
    job.resolution = ResolveAsIs(settings);
    job.runSettings = settings;
    return job;
}

void CheckGeometry(const TPreparedJob& job, const TSpelling& spelling) {
    if (job.resolution.failure) throw EJobFailure(*job.resolution.failure, job.pictures, &spelling);
}

std::optional<TPicture> Run(const TPreparedJob& job, const TRenderRequest& request, TStopToken stop,
                            const TRunProgress& progress) {
    return TRunner().Run(job, request, std::move(stop), progress);
}

namespace {

// Lets the engine go after a run of a poster's size, on every way out of the run.
class TPosterRelease {
  public:
    TPosterRelease(std::optional<TStereogram>& engine, const TStereogramSettings& settings)
        : engine_(engine),
          poster_(std::int64_t{settings.Width} * settings.Height > TRunner::kMostPixelsKept) {}
    ~TPosterRelease() {
        if (poster_) engine_.reset();
    }
    TPosterRelease(const TPosterRelease&) = delete;
    TPosterRelease& operator=(const TPosterRelease&) = delete;

  private:
    std::optional<TStereogram>& engine_;
    bool poster_;
};

} // namespace

bool TRunner::Generate(const TPreparedJob& job, const TRenderRequest& request, TStopToken stop,
                       const TRunProgress& progress) {
    // Refused before the run's buffers are allocated; the run would raise the same.
    if (const TResolveFailure* failure = RunFailure(job.resolution))
        throw EJobFailure(*failure, job.pictures, request.spelling);
    // Still running when this thread starts another run: the last one was torn down without its
    // stack unwinding (a JavaScript exception through WebAssembly does that), so the engine is
    // made anew rather than refusing every run from now on.
    if (engine_ && engine_->Running()) engine_.reset();
    if (engine_)
        engine_->ReplaceSettings(job.runSettings);
    else
        engine_.emplace(job.runSettings);
    TStereogram& engine = *engine_;
    engine.SetFixedSeed(request.seed);
    engine.SetThreads(request.threads);
    // This run's caller only: the hook of the run before may outlive what it called.
    engine.OnGenerate = nullptr;
    if (progress)
        engine.OnGenerate = [&progress](TStereogram& sender) { progress(sender.Progress()); };
    try {
        return engine.Generate(stop);
    } catch (const EStereogramError& error) {
        TResolveFailure failure;
        failure.message = error.what();
        failure.settings = job.runSettings;
        throw EJobFailure(std::move(failure), job.pictures, request.spelling);
    }
}

std::optional<TPicture> TRunner::Run(const TPreparedJob& job, const TRenderRequest& request,
                                     TStopToken stop, const TRunProgress& progress) {
    const TPosterRelease release(engine_, job.runSettings);
    if (!Generate(job, request, std::move(stop), progress)) return std::nullopt;
    // Shared, not copied: a poster's pixels are held once.
    const TPicture result = engine_->ResultPicture();
    if (!result.HasBitmap()) throw std::runtime_error("the run gave no picture");
    if (!request.print.guides) return result;
    return TPicture(WithGuides(*result.Bitmap(), *engine_, *request.print.guides));
}

bool TRunner::RunRows(const TPreparedJob& job, const TRenderRequest& request,
                      const std::function<void(const TFastDIBVesk& rows)>& take, TStopToken stop,
                      const TRunProgress& progress) {
    const TPosterRelease release(engine_, job.runSettings);
    if (!Generate(job, request, std::move(stop), progress)) return false;
    if (!engine_->ResultRows().HasPixels()) throw std::runtime_error("the run gave no picture");
    take(engine_->ResultRows());
    return true;
}

} // namespace dotforge::job
