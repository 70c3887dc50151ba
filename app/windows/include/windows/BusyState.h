#pragma once

#include <cstdint>

namespace dotforge {

// What the main window is doing besides waiting for the user, and so what it may start: the one
// place that answers "are we busy?".
//
// A run (Generar, a live preview, an animation) is one at a time; a depth picture being made can
// go on beside a preview run only. A preview gives way to the others: the window stops it before
// asking whether they may start.
class TBusyState {
  public:
    enum class TRun : std::uint8_t { None, Generating, Previewing, Animating };

    TRun Run() const { return run_; }
    bool MakingDepth() const { return makingDepth_; }
    bool Closing() const { return closing_; }

    // Generar or an animation holds every setting and picture as they are.
    bool SettingsHeld() const { return run_ == TRun::Generating || run_ == TRun::Animating; }
    // The depth box may take a picture: nothing holds it and none is being made for it.
    bool DepthFree() const { return !SettingsHeld() && !makingDepth_; }

    // Whether a run of this kind may start now (a preview in progress having been stopped).
    bool MayStart(TRun run) const;
    bool MayMakeDepth() const { return DepthFree() && !closing_; }

    void Start(TRun run) { run_ = run; }
    // The run that has ended, however it ended.
    TRun EndRun();
    void StartDepth() { makingDepth_ = true; }
    void EndDepth() { makingDepth_ = false; }
    // From the moment the window starts closing, nothing starts any more.
    void Close() { closing_ = true; }

  private:
    TRun run_ = TRun::None;
    bool makingDepth_ = false;
    bool closing_ = false;
};

} // namespace dotforge
