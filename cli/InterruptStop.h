#pragma once

#include <atomic>
#include <csignal>
#include <stop_token>
#include <thread>

namespace dotforge::cli {

// While it lives, Ctrl+C (and a polite kill or a closed terminal) asks the run to stop instead of
// ending the program at once, so that the run can remove its temporary files. Make it before any
// other thread: the signals are blocked in the threads made after it and taken by its own.
class TInterruptStop {
  public:
    TInterruptStop();
    ~TInterruptStop();
    TInterruptStop(const TInterruptStop&) = delete;
    TInterruptStop& operator=(const TInterruptStop&) = delete;

    std::stop_token Token() const { return stop_.get_token(); }
    bool Interrupted() const { return stop_.stop_requested(); }

  private:
    sigset_t signals_{};
    sigset_t before_{};
    std::stop_source stop_;
    std::jthread watcher_;
};

} // namespace dotforge::cli
