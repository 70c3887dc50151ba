#pragma once

namespace dotforge {

// The system settings the main window touches. Linux has no system-wide drag-full-windows
// switch (window managers decide for themselves), so the program keeps its own; tests put in a
// recording one.
class TSystemParameters {
  public:
    virtual ~TSystemParameters() = default;

    // 1 when windows are dragged with their contents, 0 when only an outline moves.
    virtual int DragFullWindows() const = 0;
    // Applies to the running session only; nothing is written to the user's profile.
    virtual void SetDragFullWindows(int value) = 0;
};

// The program's own setting, kept for the life of the process. It starts on, as Linux window
// managers drag windows with their contents.
class TProcessSystemParameters : public TSystemParameters {
  public:
    int DragFullWindows() const override { return dragFullWindows_; }
    void SetDragFullWindows(int value) override { dragFullWindows_ = value; }

  private:
    int dragFullWindows_ = 1;
};

TSystemParameters& DefaultSystemParameters();

} // namespace dotforge
