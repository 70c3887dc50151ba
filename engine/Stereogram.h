#pragma once

#include "engine/Random.h"
#include "pixelbuffer/FastDibVesk.h"
#include "pixelbuffer/Picture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dotforge {

enum TStereoGramType : std::uint8_t {
    sgtFastRandomDot = 0,
    sgtColoredDot = 1,
    sgtRandomDotTextured = 2,
    sgtTextured = 3,
};

enum TBlurType : std::uint8_t { blurNone = 0, blurLight = 1, blurMedium = 2, blurHeavy = 3 };

enum TRandomDotColorType : std::uint8_t { dctBlackWhite = 0, dctRGB = 1 };

// What the user sets, with the initial values of a new engine.
struct TStereogramSettings {
    TPicture DepthMap;
    TPicture MaskMap;
    std::int32_t Height = 600;
    std::int32_t Width = 800;
    std::int32_t DotIntensity = 50;
    std::int32_t DPI = 72;
    std::int32_t Oversampling = 1;
    TStereoGramType StereoType = sgtFastRandomDot;
    TBlurType Blur = blurNone;
    TRandomDotColorType RandomDotColor = dctBlackWhite;
    double ObservDistance = 14.0;
    double Max3Ddepth = 14.0;
    double Min3Ddepth = 7.0;
    // Beyond the classic settings: the generator state a run starts from, for reproducible output.
    std::optional<std::uint32_t> FixedSeed;
};

// What UpdateGeometry and BuildSeparationTable derive from the settings.
struct TStereogramGeometry {
    std::int32_t Separation = 0;
    std::int32_t EyeSeparationPx = 0;
    std::int32_t EyeSeparationOs = 0;
    double ViewDistancePx = 0;
    double FarDepthPx = 0;
    double NearDepthPx = 0;
    std::int32_t PatternWidth = 0;
    std::int32_t PatternWidthOs = 0;
    std::int32_t PatternHeight = 0;
    std::int32_t RowShift = 0;
    std::int32_t WidthOs = 0;
    std::int32_t CenterStart = 0;
    std::int32_t PatternPhase = 0;
    std::int32_t DepthOffsetX = 0;
    std::int32_t DepthOffsetY = 0;
    std::int32_t BlurDivisor = 0;
    std::array<std::int32_t, 256> SeparationTable{};
};

// Turns a depth picture into an autostereogram, row by row.
//
// Writes made while a run is in progress (from the per-row callback or the OnGenerate handler)
// go to a copy of the settings that takes over when the run ends; the run itself keeps working
// on the settings and pictures it started with.
class TStereogram {
  public:
    using TNotifyEvent = std::function<void(TStereogram& sender)>;
    using TProcessMessages = std::function<void()>;

    static constexpr int kMinColumns = 8193;

    TStereogram();
    TStereogram(const TStereogram&) = delete;
    TStereogram& operator=(const TStereogram&) = delete;

    // Settings, as last written (during a run: including writes made since it started).
    const TStereogramSettings& Settings() const { return Visible().Settings; }
    const TStereogramGeometry& Geometry() const { return Visible().Geometry; }
    const TPicture& DepthMap() const { return Settings().DepthMap; }
    const TPicture& MaskMap() const { return Settings().MaskMap; }
    std::int32_t Height() const { return Settings().Height; }
    std::int32_t Width() const { return Settings().Width; }
    std::int32_t Separation() const { return Geometry().Separation; }
    TStereoGramType StereoType() const { return Settings().StereoType; }
    std::int32_t DotIntensity() const { return Settings().DotIntensity; }
    std::int32_t DPI() const { return Settings().DPI; }
    TBlurType Blur() const { return Settings().Blur; }
    TRandomDotColorType RandomDotColor() const { return Settings().RandomDotColor; }
    std::int32_t Oversampling() const { return Settings().Oversampling; }
    double ObservDistance() const { return Settings().ObservDistance; }
    double Max3Ddepth() const { return Settings().Max3Ddepth; }
    double Min3Ddepth() const { return Settings().Min3Ddepth; }
    std::optional<std::uint32_t> FixedSeed() const { return Settings().FixedSeed; }

    void SetDepthMap(const TPicture& picture);
    void SetMaskMap(const TPicture& picture);
    void SetHeight(std::int32_t value);
    void SetWidth(std::int32_t value);
    void SetSeparation(std::int32_t value);
    void SetStereoType(TStereoGramType value);
    void SetDotIntensity(std::int32_t value);
    void SetDPI(std::int32_t value);
    void SetBlur(TBlurType value) { Writable().Settings.Blur = value; }
    void SetRandomDotColor(TRandomDotColorType value) {
        Writable().Settings.RandomDotColor = value;
    }
    void SetOversampling(std::int32_t value);
    void SetObservDistance(double value);
    void SetMax3Ddepth(double value);
    void SetMin3Ddepth(double value);
    void SetFixedSeed(std::optional<std::uint32_t> seed) { Writable().Settings.FixedSeed = seed; }

    void UpdateGeometry();
    void BuildSeparationTable();

    // Runs one generation; returns at once while a run is in progress.
    void Generate();
    // The last result as a Width x Height picture; empty before the first run.
    const TPicture& ResultPicture();
    std::int32_t Progress() const { return progress_; }
    bool Running() const { return deferred_.has_value(); }

    TNotifyEvent OnGenerate;
    // Called once after every row so that the caller can keep its user interface alive.
    TProcessMessages OnProcessMessages;

    // The per-column steps shared by the row renderers, public so that they can be checked on
    // their own.
    static std::int32_t DepthLevelOf(std::int32_t value);
    static std::int32_t ReadPixelRGB(const TFastDIBVesk& buffer, int column, int row);
    static void WritePixelBytes(TFastDIBVesk& buffer, int column, int row, std::uint8_t red,
                                std::uint8_t green, std::uint8_t blue);
    void ColumnSeparation(int column, int row);
    // Returns false when the column makes no constraint (range test or negative separation).
    bool LinkSame(int column);

    // Working values, exposed read-only for checks.
    std::int32_t DepthLevel() const { return depthLevel_; }
    std::int32_t CurrentSeparation() const { return currentSeparation_; }
    std::int32_t LinkLeft() const { return linkLeft_; }
    std::int32_t LinkRight() const { return linkRight_; }
    std::vector<std::int32_t>& Same() { return same_; }
    TRandom& Random() { return random_; }
    TFastDIBVesk& ResultBuffer() { return resultBuffer_; }
    TFastDIBVesk& DepthBuffer() { return depthBuffer_; }
    TFastDIBVesk& MaskBuffer() { return maskBuffer_; }
    void SetCurrentSeparation(std::int32_t separation) { currentSeparation_ = separation; }

    // Buffers and working arrays for the current settings; public so that renderers can be
    // driven row by row in checks.
    void PrepareBuffers();
    void ReleaseBuffers();
    void RenderFastRandomDotRow(int row);
    void RenderColoredDotRow(int row);
    void RenderTexturedRow(int row);
    void MakeRandomTexture();

    // The textured rows' steps, public so that link insertion and colouring can be checked on
    // their own. LookLeft shares its storage with Same.
    std::vector<std::int32_t>& LookLeft() { return same_; }
    std::vector<std::int32_t>& LookRight() { return lookRight_; }
    std::vector<std::int32_t>& RowColours() { return rowColours_; }
    // Inserts the constraint (left, right) of a textured row; false when it is refused.
    bool InsertLink(std::int32_t left, std::int32_t right);
    // Colours RowColours from the links already in place: the right half, then the left half.
    void ColourTexturedRow(int row);

  private:
    struct TState {
        TStereogramSettings Settings;
        TStereogramGeometry Geometry;
    };

    TState& Writable() { return deferred_ ? *deferred_ : state_; }
    const TState& Visible() const { return deferred_ ? *deferred_ : state_; }
    const TStereogramSettings& RunSettings() const { return state_.Settings; }
    const TStereogramGeometry& RunGeometry() const { return state_.Geometry; }

    static void ComputeGeometry(TState& state);
    void ValidateInputs() const;
    void RenderRows();
    void RenderRow(int row);
    void FinishRun();
    void NewDot(int column, int row);
    void ExchangeMask(int column, int row);
    void ColourFromMask(int column, int row);
    void CheckTexturedGeometry() const;
    std::int32_t RandomTextureRows() const;
    void LinkTexturedRow(int row);
    std::int32_t TextureSample(int column, int row, std::int32_t factor) const;
    void DownsampleRow(int row);

    // state_ is what a run reads; deferred_ exists only while a run is in progress.
    TState state_;
    std::optional<TState> deferred_;

    TPicture resultImage_;
    TFastDIBVesk resultBuffer_;
    TFastDIBVesk depthBuffer_;
    TFastDIBVesk maskBuffer_;
    std::int32_t progress_ = 0;
    TRandom random_;

    std::int32_t depthLevel_ = 0;
    std::int32_t jitterDepth_ = 0;
    std::int32_t currentSeparation_ = 0;
    std::int32_t linkLeft_ = 0;
    std::int32_t linkRight_ = 0;
    // Same doubles as LookLeft for the textured rows. At least kMinColumns entries; wider rows
    // get larger arrays when the buffers are prepared, never while a row renders.
    std::vector<std::int32_t> same_;
    std::vector<std::int32_t> lookRight_;
    std::vector<std::int32_t> rowColours_;

    // Blurred separations by depth level and jitter draw, computed on first use in a run: the
    // extended-precision formula is the same for every column of a level, and far too slow to
    // repeat per column.
    struct TBlurredLevel {
        bool hasDepth = false;
        std::int32_t jitterDepth = 0;
        std::array<std::int32_t, 10> separation{};
        std::uint16_t known = 0; // bit r: separation[r] is computed
    };
    std::array<TBlurredLevel, 256> blurredLevels_{};
    std::int32_t BlurredSeparation(TBlurredLevel& level, std::uint32_t jitterDraw) const;
    // Distance behind the picture plane, in pixels, that a depth level stands for.
    static std::int32_t DepthOfLevel(const TStereogramGeometry& geometry, std::int32_t level);
};

} // namespace dotforge
