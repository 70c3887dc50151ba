#pragma once

#include "scene/ModelDepth.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QTimer;
class QWidget;

namespace dotforge {

// Turning a model by hand on a picture box: a drag turns it (horizontal: yaw, vertical: pitch,
// with Shift held the horizontal drag rolls it), the wheel changes how much of the picture it
// fills, a double-click puts it back as it was loaded. A click without moving stays a click: it
// reaches the box once the double-click time has passed without a second one.
//
// Only while active() says so; otherwise the box's events pass untouched.
class TTurnGesture : public QObject {
    Q_OBJECT

  public:
    // The box's turn of a model: the degrees a drag of one pixel turns it, and the factor one
    // notch of the wheel scales the fill by.
    static constexpr double kDegreesPerPixel = 0.5;
    static constexpr double kFillPerNotch = 1.1;

    // view gives the view a gesture starts from.
    TTurnGesture(QWidget& box, std::function<bool()> active,
                 std::function<scene::TModelView()> view);

  signals:
    // The view the gesture has reached so far, moving while the mouse drags on; Reset for a
    // double-click.
    void Turned(const scene::TModelView& view, bool moving);
    // The drag has ended where the last Turned left it.
    void Released();
    void Reset();
    // A click without moving, after the double-click time.
    void Clicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Press(const QPoint& at);
    bool Move(const QPoint& at, bool roll);
    bool Release();

    QWidget& box_;
    std::function<bool()> active_;
    std::function<scene::TModelView()> view_;
    QTimer* click_ = nullptr;
    bool pressed_ = false;
    bool dragging_ = false;
    // After a double-click, its own release is no click.
    bool swallowRelease_ = false;
    QPoint start_;
    scene::TModelView startView_;
};

} // namespace dotforge
