#include "kit/ControlsLock.h"

namespace dotforge {

TControlsLock::TControlsLock(QWidget& window, std::initializer_list<QWidget*> controls)
    : window_(&window), focus_(window.focusWidget()) {
    // Parked on the window itself: a disabled control would pass the focus down the tab chain,
    // perhaps to a close button, where a stray key press would end the program.
    if (focus_) window.setFocus(Qt::OtherFocusReason);
    for (QWidget* control : controls) {
        if (!control->isEnabled()) continue;
        control->setEnabled(false);
        locked_.emplace_back(control);
    }
}

TControlsLock::~TControlsLock() {
    for (const QPointer<QWidget>& control : locked_)
        if (control) control->setEnabled(true);
    // Unless the user has put the focus somewhere else meanwhile.
    if (window_ && focus_ && focus_->isEnabled() && window_->focusWidget() == window_)
        focus_->setFocus(Qt::OtherFocusReason);
}

} // namespace dotforge
