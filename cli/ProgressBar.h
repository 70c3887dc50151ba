#pragma once

#include <chrono>
#include <cstdio>
#include <string>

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

// A bar over a count of things (jobs, frames) that take a while each: done / total, the time
// spent and an estimate of the time left, from the mean time per thing so far.
class TCountBar {
  public:
    TCountBar(std::FILE* stream, std::string unit);
    TCountBar(const TCountBar&) = delete;
    TCountBar& operator=(const TCountBar&) = delete;
    ~TCountBar() { Finish(); }

    // total may grow as it becomes known (frames counted as they are read).
    void Show(int done, int total);
    // Prints a line above the bar, which is drawn again below it.
    void Print(const std::string& line);
    void Finish();

  private:
    void Draw();

    std::FILE* stream_;
    int total_ = 0;
    std::string unit_;
    int done_ = 0;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace dotforge::cli
