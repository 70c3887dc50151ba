#pragma once

#include "engine/Resolution.h"
#include "engine/StereogramTypes.h"
#include "pixelbuffer/FastDibVesk.h"
#include "pixelbuffer/Picture.h"
#include "pixelbuffer/StopToken.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace dotforge {

struct TRunContext;

// Turns a depth picture into an autostereogram, row by row.
//
// Every writer leaves the derived geometry current. A run works on a copy of the settings and
// pictures taken when it starts, so writes made while it is in progress (from OnGenerate or the
// per-row hook) reach the next run, never the running one.
class TStereogram {
  public:
    using TNotifyEvent = std::function<void(TStereogram& sender)>;
    using TProcessMessages = std::function<void()>;

    TStereogram();
    // An engine holding exactly these settings, without clamping them again: they come from
    // another engine, for a run of its own (on another thread, for example).
    explicit TStereogram(const TStereogramSettings& settings);
    TStereogram(const TStereogram&) = delete;
    TStereogram& operator=(const TStereogram&) = delete;
    ~TStereogram();

    // Takes exactly these settings, as the constructor does, without clamping them again. The
    // buffers of earlier runs stay, so that a run of the same size as the last makes no new result
    // or depth buffer.
    void ReplaceSettings(const TStereogramSettings& settings);

    const TStereogramSettings& Settings() const { return settings_; }
    const TPicture& DepthMap() const { return settings_.DepthMap; }
    const TPicture& MaskMap() const { return settings_.MaskMap; }
    std::int32_t Height() const { return settings_.Height; }
    std::int32_t Width() const { return settings_.Width; }
    std::int32_t Separation() const { return geometry_.Separation; }
    TStereoGramType StereoType() const { return settings_.StereoType; }
    std::int32_t DotIntensity() const { return settings_.DotIntensity; }
    std::int32_t DPI() const { return settings_.DPI; }
    TBlurType Blur() const { return settings_.Blur; }
    TRandomDotColorType RandomDotColor() const { return settings_.RandomDotColor; }
    std::int32_t Oversampling() const { return settings_.Oversampling; }
    double ObservDistance() const { return settings_.ObservDistance; }
    double Max3Ddepth() const { return settings_.Max3Ddepth; }
    double Min3Ddepth() const { return settings_.Min3Ddepth; }
    std::optional<std::uint32_t> FixedSeed() const { return settings_.FixedSeed; }
    TSizeLimit SizeLimit() const { return settings_.SizeLimit; }
    bool CrossEyed() const { return settings_.CrossEyed; }
    std::int32_t Threads() const { return settings_.Threads; }

    // Writes one of the engine's settings through its rule (SettingRules()): the value, of the
    // rule's alternative of TSettingValue, with the setting's clamps, then the geometry as the
    // rule's refresh says. The classic writers below write their settings so.
    void Write(const TSettingRule& rule, const TSettingValue& value);
    // The value of one of the engine's settings in force.
    TSettingValue Read(const TSettingRule& rule) const;

    // The distance writers, the DPI and the separation raise the arithmetic error that deriving
    // the geometry from the new value raises, and then change nothing. The other writers cannot
    // fail: where the geometry cannot be derived, CheckedGeometry reports it.
    void SetDepthMap(const TPicture& picture);
    void SetMaskMap(const TPicture& picture);
    void SetHeight(std::int32_t value);
    void SetWidth(std::int32_t value);
    void SetSeparation(std::int32_t value);
    void SetStereoType(TStereoGramType value);
    void SetDotIntensity(std::int32_t value);
    void SetDPI(std::int32_t value);
    void SetBlur(TBlurType value);
    void SetRandomDotColor(TRandomDotColorType value);
    void SetOversampling(std::int32_t value);
    void SetObservDistance(double value);
    void SetMax3Ddepth(double value);
    void SetMin3Ddepth(double value);
    void SetFixedSeed(std::optional<std::uint32_t> seed);
    // Takes effect at the next width and height writes; the current size stays.
    void SetSizeLimit(TSizeLimit value);
    void SetCrossEyed(bool value);
    // 0 takes every core; a negative count is taken as 0.
    void SetThreads(std::int32_t count);

    // The derived values as far as the current settings allow computing them.
    const TStereogramGeometry& Geometry() const { return geometry_; }
    // The geometry a run would use; raises the arithmetic error a run would raise when the
    // current settings do not give one.
    const TStereogramGeometry& CheckedGeometry() const;
    // The settings as they stand, their geometry, what a run would refuse and their problems,
    // as data.
    TResolution Resolved() const;

    // Runs one generation. Returns false, without a complete result, when a run is already in
    // progress or when stop was requested (checked after every row: the run then ends at once
    // and Progress goes back to 0). Engine errors are raised.
    bool Generate(TStopToken stop = {});
    // The last result as a Width x Height picture; empty before the first run.
    const TPicture& ResultPicture();
    // The rows ResultPicture copies, as the last run left them, until the next run starts: for a
    // caller that converts every pixel into a format of its own and needs no picture.
    const TFastDIBVesk& ResultRows() const { return resultBuffer_; }
    std::int32_t Progress() const { return progress_; }
    bool Running() const { return running_; }

    TNotifyEvent OnGenerate;
    // Called once after every row so that the caller can keep its user interface alive.
    TProcessMessages OnProcessMessages;

  private:
    enum class TGeometryFailure { Raise, Record };

    // Recomputes the derived values; Raise lets a failure of the geometry itself escape, Record
    // only keeps it for CheckedGeometry. A failing separation table is always only recorded:
    // only a run needs it.
    void UpdateGeometry(TGeometryFailure failure);
    void UpdateSeparationTable();
    // Applies write to the settings only when the geometry can be derived from the result;
    // otherwise raises, leaving settings and geometry as they were.
    void WriteOrKeep(const std::function<void(TStereogramSettings&)>& write);
    // Returns false when stop was requested before the last row.
    bool RenderRows(TRunContext& run, const TStopToken& stop);

    TStereogramSettings settings_;
    TStereogramGeometry geometry_;
    std::exception_ptr geometryError_;
    // What geometry_'s separation table was last made from; nothing before the first table and
    // after a failed one.
    std::optional<TSeparationInputs> tableInputs_;

    TPicture resultImage_;
    TFastDIBVesk resultBuffer_;
    // The run's copy of the depth picture, kept so that the next run of the same size reuses it.
    TFastDIBVesk depthBuffer_;
    // The size Generate gave the result; resultImage_ is made anew from the buffer when asked
    // for after a run (pending), with the buffer's pixels if this run prepared them (fresh).
    std::int32_t resultWidth_ = 0;
    std::int32_t resultHeight_ = 0;
    bool resultPending_ = false;
    bool resultBufferFresh_ = false;
    std::int32_t progress_ = 0;
    bool running_ = false;
};

} // namespace dotforge
