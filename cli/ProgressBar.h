#pragma once

#include <cstdio>

namespace dotforge::cli {

// A one-line bar on a terminal, redrawn in place. It is drawn only when the percentage changes:
// the engine reports after every row, far more often than a terminal needs.
class TProgressBar {
  public:
    explicit TProgressBar(std::FILE* stream) : stream_(stream) {}
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;
    // Ends the line, so that whatever is printed next (an error) starts on a line of its own.
    ~TProgressBar() { Finish(); }

    void Show(int percent);
    void Finish();

    // Whether the bar belongs on this stream: only on a terminal, never in a log or a pipe.
    static bool WantedOn(std::FILE* stream);

  private:
    std::FILE* stream_;
    int shown_ = -1;
};

} // namespace dotforge::cli
