#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace dotforge {

// A click, as the classic controls count it: a left-button press and its release, both on the
// same control.
class TClickTracker {
  public:
    // Accepts the press, so that the release comes back to this control rather than to the
    // window beneath.
    void Press(QMouseEvent& event) {
        pressed_ = event.button() == Qt::LeftButton;
        event.accept();
    }

    // True when this release completes a click on the control.
    bool Release(const QWidget& control, const QMouseEvent& event) {
        const bool clicked = pressed_ && event.button() == Qt::LeftButton &&
                             control.rect().contains(event.position().toPoint());
        pressed_ = false;
        return clicked;
    }

  private:
    bool pressed_ = false;
};

} // namespace dotforge
