#include "ProgressBar.h"

#include <algorithm>
#include <string>

#include <unistd.h>

namespace dotforge::cli {

void TProgressBar::Show(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == shown_) return;
    shown_ = percent;
    constexpr int kCells = 40;
    const int filled = percent * kCells / 100;
    const std::string bar = std::string(filled, '#') + std::string(kCells - filled, '.');
    std::fprintf(stream_, "\r[%s] %3d%%", bar.c_str(), percent);
    std::fflush(stream_);
}

void TProgressBar::Finish() {
    if (shown_ < 0) return;
    std::fputc('\n', stream_);
    std::fflush(stream_);
    shown_ = -1;
}

bool TProgressBar::WantedOn(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

} // namespace dotforge::cli
