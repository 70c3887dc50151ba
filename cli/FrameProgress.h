#pragma once

#include <chrono>
#include <cstdio>

namespace dotforge::cli {

// One line on a terminal, redrawn as the frames are written: the frames done out of all, the
// time so far and the time left at the pace so far.
class TFrameProgress {
  public:
    explicit TFrameProgress(std::FILE* stream)
        : stream_(stream), start_(std::chrono::steady_clock::now()) {}
    TFrameProgress(const TFrameProgress&) = delete;
    TFrameProgress& operator=(const TFrameProgress&) = delete;
    // Ends the line, so that whatever is printed next starts on a line of its own.
    ~TFrameProgress();

    void Show(int done, int total);

  private:
    std::FILE* stream_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
};

} // namespace dotforge::cli
