// The generation run and the per-column steps that every row renderer shares.

#include "engine/Arithmetic.h"
#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace dotforge {

using arith::Extended;

void TStereogram::ValidateInputs() const {
    const TStereogramSettings& s = state_.Settings;
    if (!s.DepthMap.HasBitmap()) throw EStereogramError("DepthMap is empty");
    const bool coloredDot = s.StereoType == sgtColoredDot;
    if ((coloredDot || s.StereoType == sgtTextured) && !s.MaskMap.HasBitmap())
        throw EStereogramError("MaskMap is empty");
    if (coloredDot &&
        (s.DepthMap.Width() != s.MaskMap.Width() || s.DepthMap.Height() != s.MaskMap.Height()))
        throw EStereogramError("If Use Colored dot, MaskMap & DepthMap must have same size");
    if (coloredDot && (s.DepthMap.Width() != s.Width || s.DepthMap.Height() != s.Height))
        throw EStereogramError("If Use Colored dot, DepthMap & Result Image must have same size");
}

void TStereogram::Generate() {
    // Also covers the first rows of a run, while Progress is still 0; a failed run resets
    // Progress, so it never blocks the next one.
    if (Running()) return;
    ValidateInputs();
    const TStereogramSettings& s = state_.Settings;
    if (resultImage_.Width() != s.Width || resultImage_.Height() != s.Height)
        resultImage_.SetBitmap(
            TBitmap(std::max(s.Width, 0), std::max(s.Height, 0), TPixelFormat::pf24bit));
    UpdateGeometry();
    CheckTexturedGeometry();
    PrepareBuffers();
    try {
        BuildSeparationTable();
        // From here on the run reads state_ alone; writes go to the deferred copy.
        deferred_ = state_;
        RenderRows();
    } catch (...) {
        // A failed run must not block the next one, nor keep its working buffers.
        progress_ = 0;
        FinishRun();
        throw;
    }
    FinishRun();
}

void TStereogram::FinishRun() {
    ReleaseBuffers();
    if (deferred_) {
        state_ = std::move(*deferred_);
        deferred_.reset();
    }
}

void TStereogram::PrepareBuffers() {
    const TStereogramSettings& s = state_.Settings;
    resultBuffer_.SetSize(s.Width, s.Height);
    depthBuffer_.LoadFromHandle(s.DepthMap.Bitmap());
    maskBuffer_.LoadFromHandle(s.MaskMap.Bitmap());
    const bool resultMissing = s.Width > 0 && s.Height > 0 && !resultBuffer_.HasPixels();
    const bool depthMissing = s.DepthMap.Width() > 0 && !depthBuffer_.HasPixels();
    const bool maskMissing = s.MaskMap.Width() > 0 && !maskBuffer_.HasPixels();
    if (resultMissing || depthMissing || maskMissing) {
        ReleaseBuffers();
        throw EOutOfMemory();
    }
    // Fast random-dot and coloured-dot rows use entries 0 to Width, textured rows 0 to WidthOs - 1.
    const std::int64_t columns =
        std::max<std::int64_t>({kMinColumns, std::int64_t{s.Width} + 1,
                                std::int64_t{s.Width} * std::max(s.Oversampling, 1)});
    const auto needed = static_cast<std::size_t>(columns);
    // All three are checked: a failed resize may have grown only some of them.
    if (same_.size() >= needed && lookRight_.size() >= needed && rowColours_.size() >= needed)
        return;
    try {
        same_.resize(needed);
        lookRight_.resize(needed);
        rowColours_.resize(needed);
    } catch (const std::bad_alloc&) {
        ReleaseBuffers();
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        ReleaseBuffers();
        throw EOutOfMemory();
    }
}

void TStereogram::ReleaseBuffers() {
    depthBuffer_.SetSize(0, 0);
    maskBuffer_.SetSize(0, 0);
}

void TStereogram::RenderRows() {
    const TStereogramSettings& s = state_.Settings;
    progress_ = 0;
    random_.SetSeed(s.FixedSeed ? *s.FixedSeed : TRandom::ClockSeed());
    if (s.StereoType == sgtRandomDotTextured) MakeRandomTexture();
    for (int row = 0; row < s.Height; ++row) {
        RenderRow(row);
        if (OnProcessMessages) OnProcessMessages();
        progress_ =
            arith::Trunc(static_cast<Extended>(row) / (static_cast<Extended>(s.Height) / 100));
        if (OnGenerate) OnGenerate(*this);
    }
    progress_ = 100;
    if (OnGenerate) OnGenerate(*this);
}

void TStereogram::RenderRow(int row) {
    switch (state_.Settings.StereoType) {
    case sgtFastRandomDot:
        RenderFastRandomDotRow(row);
        return;
    case sgtColoredDot:
        RenderColoredDotRow(row);
        return;
    case sgtRandomDotTextured:
    case sgtTextured:
        RenderTexturedRow(row);
        return;
    }
}

const TPicture& TStereogram::ResultPicture() {
    if (!resultBuffer_.HasPixels()) return resultImage_;
    // The picture keeps the size Generate gave it, also when a run stopped before rendering.
    const bool sized = resultImage_.HasBitmap();
    TBitmap bitmap(sized ? resultImage_.Width() : resultBuffer_.Width(),
                   sized ? resultImage_.Height() : resultBuffer_.Height(), TPixelFormat::pf24bit);
    resultBuffer_.Draw(bitmap, 0, 0);
    resultImage_.SetBitmap(std::move(bitmap));
    return resultImage_;
}

std::int32_t TStereogram::DepthLevelOf(std::int32_t value) {
    // Equal to Trunc(value / 16777215 * 255) for every 24-bit value, without the rounding risk.
    return static_cast<std::int32_t>(std::int64_t{value} * 255 / 16777215);
}

std::int32_t TStereogram::ReadPixelRGB(const TFastDIBVesk& buffer, int column, int row) {
    const TDibColor c = buffer.GetPixel(row, column);
    return c.b << 16 | c.g << 8 | c.r;
}

void TStereogram::WritePixelBytes(TFastDIBVesk& buffer, int column, int row, std::uint8_t red,
                                  std::uint8_t green, std::uint8_t blue) {
    buffer.SetPixel(row, column, TDibColor{blue, green, red});
}

void TStereogram::ColumnSeparation(int column, int row) {
    using namespace arith;
    const TStereogramSettings& s = RunSettings();
    const TStereogramGeometry& g = RunGeometry();
    const std::int32_t xd = Div(column, s.Oversampling);
    const int depthX = xd - g.DepthOffsetX;
    const int depthY = row - g.DepthOffsetY;
    const bool onDepthMap = depthY >= 0 && depthY < depthBuffer_.Height() && depthX >= 0 &&
                            depthX < depthBuffer_.Width();
    depthLevel_ = onDepthMap ? DepthLevelOf(ReadPixelRGB(depthBuffer_, depthX, depthY)) : 0;
    if (s.Blur == blurNone) {
        currentSeparation_ = g.SeparationTable[depthLevel_];
        return;
    }
    // The depth comes before the jitter draw, so a depth that cannot be computed raises before
    // the generator moves on.
    TBlurredLevel& level = blurredLevels_[depthLevel_];
    if (!level.hasDepth) {
        level.jitterDepth = DepthOfLevel(g, depthLevel_);
        level.hasDepth = true;
    }
    jitterDepth_ = level.jitterDepth;
    currentSeparation_ = BlurredSeparation(level, random_.Next(10));
}

std::int32_t TStereogram::BlurredSeparation(TBlurredLevel& level, std::uint32_t jitterDraw) const {
    using namespace arith;
    const auto bit = static_cast<std::uint16_t>(1u << jitterDraw);
    if (!(level.known & bit)) {
        const TStereogramGeometry& g = RunGeometry();
        const auto jitter = static_cast<std::int32_t>(jitterDraw) - 5;
        level.separation[jitterDraw] =
            Round(Divide(jitter, g.BlurDivisor) +
                  Divide(static_cast<Extended>(Mul(g.EyeSeparationOs, level.jitterDepth)),
                         static_cast<Extended>(level.jitterDepth) + g.ViewDistancePx));
        level.known |= bit;
    }
    return level.separation[jitterDraw];
}

bool TStereogram::LinkSame(int column) {
    const std::int32_t s = currentSeparation_;
    linkLeft_ = column - s / 2;
    linkRight_ = linkLeft_ + s;
    // A negative separation would link leftwards, which the colouring pass cannot serve.
    if (s < 0 || linkLeft_ < 0 || linkRight_ >= RunSettings().Width) return false;
    std::int32_t k = same_[linkLeft_];
    while (k != linkLeft_ && k != linkRight_) {
        if (k < linkRight_) {
            linkLeft_ = k;
        } else {
            linkLeft_ = linkRight_;
            linkRight_ = k;
        }
        k = same_[linkLeft_];
    }
    same_[linkLeft_] = linkRight_;
    return true;
}

void TStereogram::NewDot(int column, int row) {
    if (RunSettings().RandomDotColor == dctBlackWhite) {
        const std::uint8_t v =
            random_.Next(100) <= static_cast<std::uint32_t>(RunSettings().DotIntensity) ? 0 : 255;
        WritePixelBytes(resultBuffer_, column, row, v, v, v);
        return;
    }
    const auto red = static_cast<std::uint8_t>(64 * random_.Next(4) + 64);
    const auto green = static_cast<std::uint8_t>(64 * random_.Next(4) + 64);
    const auto blue = static_cast<std::uint8_t>(64 * random_.Next(4) + 64);
    WritePixelBytes(resultBuffer_, column, row, red, green, blue);
}

void TStereogram::RenderFastRandomDotRow(int row) {
    const int width = RunSettings().Width;
    for (int x = 0; x <= width; ++x)
        same_[x] = x;
    for (int x = 0; x < width; ++x) {
        ColumnSeparation(x, row);
        LinkSame(x);
    }
    for (int x = width - 1; x >= 0; --x) {
        if (same_[x] != x)
            resultBuffer_.SetPixel(row, x, resultBuffer_.GetPixel(row, same_[x]));
        else
            NewDot(x, row);
    }
}

} // namespace dotforge
