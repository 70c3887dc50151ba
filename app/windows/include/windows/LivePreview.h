#pragma once

#include "engine/StereogramTypes.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace dotforge {

// The live preview's timing: it waits for the settings to stay still before a run, skips a run
// of settings that were the last to run, and places the result window the first time a preview
// shows it. The window decides whether a run may start.
class TLivePreview : public QObject {
    Q_OBJECT

  public:
    explicit TLivePreview(QObject* parent = nullptr);

    // The quiet period; its object name is "PreviewTimer".
    QTimer* Timer() const { return timer_; }

    bool On() const { return on_; }
    // Off stops a quiet period in progress; on starts one, and the next due run is made even of
    // the settings the last preview ran.
    void SetOn(bool on);
    // Restarts the quiet period, when the preview is on.
    void Schedule();
    void Stop();

    // Whether a preview of these settings is still to be made; if so, they become the last
    // preview's.
    bool TakeIfNew(const TStereogramSettings& settings, bool guides);

    // Shows the result window clear of the controls (clearPlace), unless the user has moved it
    // since a preview last placed it: from then on it stays where they put it, for the rest of
    // the program's run.
    void PlaceResultWindow(QWidget& window, const std::function<QPoint()>& clearPlace);

  signals:
    // The settings have stayed still for the quiet period.
    void Due();

  private:
    QTimer* timer_ = nullptr;
    bool on_ = false;
    // What the last preview run was made of, so that a change that changes nothing (the focus
    // leaving a field for an error box) does not run, and fail, again.
    std::optional<TStereogramSettings> last_;
    bool lastGuides_ = false;
    std::optional<QPoint> place_;
    bool placedByUser_ = false;
};

} // namespace dotforge
