#pragma once

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace dotforge {

// Disables the given controls for as long as it lives, so that nothing the user does can change
// what they hold, and gives them back, with the keyboard focus, when it goes. Controls that were
// disabled already stay disabled.
class TControlsLock {
  public:
    TControlsLock(QWidget& window, std::initializer_list<QWidget*> controls);
    ~TControlsLock();
    TControlsLock(const TControlsLock&) = delete;
    TControlsLock& operator=(const TControlsLock&) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
    std::vector<QPointer<QWidget>> locked_;
};

} // namespace dotforge
