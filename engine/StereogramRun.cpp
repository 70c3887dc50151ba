// The generation run: its checks, its buffers, the row loop and the result.

#include "engine/Errors.h"
#include "engine/Kinds.h"
#include "engine/Stereogram.h"

#include "Arithmetic.h"
#include "Geometry.h"
#include "RunChecks.h"
#include "RunContext.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace dotforge {

using arith::Extended;

namespace {

void ValidateInputs(const TStereogramSettings& s) {
    if (const std::optional<TResolveFailure> refusal = InputRefusal(s))
        throw EStereogramError(refusal->message);
}

// Near becomes far: the same as rendering the depth picture with every byte v made 255 - v.
void InvertDepths(TFastDIBVesk& depth) {
    for (int row = 0; row < depth.Height(); ++row) {
        std::uint8_t* bytes = depth.Scanlines()[row];
        for (int i = 0; i < 3 * depth.Width(); ++i)
            bytes[i] = static_cast<std::uint8_t>(255 - bytes[i]);
    }
}

// Clears a flag on every way out of a scope.
class TFlagSet {
  public:
    explicit TFlagSet(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagSet() { flag_ = false; }
    TFlagSet(const TFlagSet&) = delete;
    TFlagSet& operator=(const TFlagSet&) = delete;

  private:
    bool& flag_;
};

// The depth copy is kept for the next run, which then needs no fresh memory, unless it is as
// large as a poster's: then it would make the result picture's peak a third larger.
constexpr std::int64_t kMostDepthPixelsKept = std::int64_t{1} << 22;

class TLargeBufferRelease {
  public:
    explicit TLargeBufferRelease(TFastDIBVesk& buffer) : buffer_(buffer) {}
    ~TLargeBufferRelease() {
        if (std::int64_t{buffer_.Width()} * buffer_.Height() > kMostDepthPixelsKept)
            buffer_.SetSize(0, 0);
    }
    TLargeBufferRelease(const TLargeBufferRelease&) = delete;
    TLargeBufferRelease& operator=(const TLargeBufferRelease&) = delete;

  private:
    TFastDIBVesk& buffer_;
};

TResolveFailure Refusal(TRunCheck check, std::string message, const TStereogramSettings& s) {
    TResolveFailure refusal;
    refusal.check = check;
    refusal.message = std::move(message);
    refusal.settings = s;
    return refusal;
}

} // namespace

std::optional<TResolveFailure> InputRefusal(const TStereogramSettings& s) {
    if (!s.DepthMap.HasBitmap()) return Refusal(TRunCheck::NoDepthPicture, "DepthMap is empty", s);
    if (std::optional<TResolveFailure> missing = KindPictureRefusal(s)) return missing;
    if (KindRule(s.StereoType).picture != TKindPicture::ColourPicture) return std::nullopt;
    if (s.DepthMap.Width() != s.MaskMap.Width() || s.DepthMap.Height() != s.MaskMap.Height())
        return Refusal(TRunCheck::ColourPictureSize,
                       "If Use Colored dot, MaskMap & DepthMap must have same size", s);
    if (s.DepthMap.Width() != s.Width || s.DepthMap.Height() != s.Height)
        return Refusal(TRunCheck::OutputSize,
                       "If Use Colored dot, DepthMap & Result Image must have same size", s);
    return std::nullopt;
}

std::optional<TResolveFailure> KindPictureRefusal(const TStereogramSettings& s) {
    const TKindRule& kind = KindRule(s.StereoType);
    const bool needsPicture =
        kind.picture == TKindPicture::Texture || kind.picture == TKindPicture::ColourPicture;
    if (needsPicture && !s.MaskMap.HasBitmap())
        return Refusal(TRunCheck::NoKindPicture, "MaskMap is empty", s);
    return std::nullopt;
}

bool IsInputCheck(TRunCheck check) {
    return check == TRunCheck::NoDepthPicture || check == TRunCheck::NoKindPicture ||
           check == TRunCheck::ColourPictureSize || check == TRunCheck::OutputSize;
}

bool TStereogram::Generate(TStopToken stop) {
    // Also covers the first rows of a run, while Progress is still 0; a failed run resets
    // Progress, so it never blocks the next one.
    if (running_) return false;
    ValidateInputs(settings_);
    // The picture is made when asked for: a poster-sized blank kept through the run would cost
    // as much as the result itself.
    resultWidth_ = std::max(settings_.Width, 0);
    resultHeight_ = std::max(settings_.Height, 0);
    if (resultImage_.Width() != resultWidth_ || resultImage_.Height() != resultHeight_) {
        resultImage_.Clear();
        resultPending_ = true;
        resultBufferFresh_ = false;
    }
    UpdateGeometry(TGeometryFailure::Raise);
    const TFlagSet running(running_);
    const TLargeBufferRelease releaseDepth(depthBuffer_);
    TRunContext run(settings_, geometry_, resultBuffer_, depthBuffer_);
    CheckTexturedGeometry(run);
    // The result buffer changes from here on, whatever happens next.
    resultPending_ = true;
    resultBufferFresh_ = true;
    PrepareBuffers(run);
    try {
        // Raised here, after the buffers, as a run always has.
        CheckedGeometry();
        if (RenderRows(run, stop)) return true;
    } catch (...) {
        progress_ = 0;
        throw;
    }
    progress_ = 0;
    return false;
}

bool TStereogram::RenderRows(TRunContext& run, const TStopToken& stop) {
    const TStereogramSettings& s = run.settings;
    progress_ = 0;
    run.workspace.random.SetSeed(s.FixedSeed ? *s.FixedSeed : TRandom::ClockSeed());
    if (KindRule(s.StereoType).picture == TKindPicture::OwnTexture) MakeRandomTexture(run);
    const auto rowFinished = [&](int row) {
        if (OnProcessMessages) OnProcessMessages();
        if (stop.stop_requested()) return false;
        progress_ =
            arith::Trunc(static_cast<Extended>(row) / (static_cast<Extended>(s.Height) / 100));
        if (OnGenerate) OnGenerate(*this);
        return true;
    };
    if (!RenderAllRows(run, rowFinished)) return false;
    progress_ = 100;
    if (OnGenerate) OnGenerate(*this);
    return true;
}

const TPicture& TStereogram::ResultPicture() {
    if (!resultPending_) return resultImage_;
    resultPending_ = false;
    // The picture keeps the size Generate gave it, also when a run stopped before rendering.
    TBitmap bitmap(resultWidth_, resultHeight_, TPixelFormat::pf24bit);
    if (resultBufferFresh_ && resultBuffer_.HasPixels()) resultBuffer_.Draw(bitmap, 0, 0);
    resultImage_.SetBitmap(std::move(bitmap));
    return resultImage_;
}

void RenderRow(TRunContext& run, TRowWorkspace& workspace, int row) {
    KindRule(run.settings.StereoType).renderRow(run, workspace, row);
}

void PrepareBuffers(TRunContext& run) {
    const TStereogramSettings& s = run.settings;
    run.result.SetSize(s.Width, s.Height);
    run.depth.LoadFromHandle(s.DepthMap.Bitmap());
    run.mask.LoadFromHandle(s.MaskMap.Bitmap());
    const bool resultMissing = s.Width > 0 && s.Height > 0 && !run.result.HasPixels();
    const bool depthMissing = s.DepthMap.Width() > 0 && !run.depth.HasPixels();
    const bool maskMissing = s.MaskMap.Width() > 0 && !run.mask.HasPixels();
    if (resultMissing || depthMissing || maskMissing) throw EOutOfMemory();
    if (s.CrossEyed) InvertDepths(run.depth);
    SizeWorkspace(run, run.workspace);
}

void SizeWorkspace(const TRunContext& run, TRowWorkspace& workspace) {
    const TStereogramSettings& s = run.settings;
    // Fast random-dot and coloured-dot rows use entries 0 to Width, textured rows 0 to WidthOs - 1.
    const std::int64_t columns =
        std::max<std::int64_t>({kMinColumns, std::int64_t{s.Width} + 1,
                                std::int64_t{s.Width} * std::max(s.Oversampling, 1)});
    try {
        const auto needed = static_cast<std::size_t>(columns);
        workspace.same.resize(needed);
        workspace.lookRight.resize(needed);
        workspace.rowColours.resize(needed);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

} // namespace dotforge
