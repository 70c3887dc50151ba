/*
 * Draws progress bars by going back to the start of the line with a carriage return and writing
 * over it. Both classes remember whether something is drawn, so Finish ends the line once and a
 * second call, such as the destructor's, prints nothing.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <unistd.h>

namespace dotforge::cli {
namespace {

constexpr int kCells = 40;

std::string Cells(int done, int total) {
    // 64 bits because done * 40 overflows a 32-bit int above 53687091. 50 of 100 fills 20 cells; a
    // total of 0 shows a full bar.
    const int filled = total <= 0 ? kCells : static_cast<int>(std::int64_t{done} * kCells / total);
    return std::string(filled, '#') + std::string(kCells - filled, '.');
}

std::string Clock(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    // Minutes are not split into hours: 3700 seconds read 61:40.
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

void TProgressBar::Show(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == shown_) return;
    shown_ = percent;
    std::fprintf(stream_, "\r[%s] %3d%%", Cells(percent, 100).c_str(), percent);
    std::fflush(stream_);
}

void TProgressBar::Finish() {
    if (shown_ < 0) return;
    std::fputc('\n', stream_);
    std::fflush(stream_);
    shown_ = -1;
}

TCountBar::TCountBar(std::FILE* stream, std::string unit)
    : stream_(stream), unit_(std::move(unit)) {}

void TCountBar::Show(int done, int total) {
    // total_ comes first, as it is the upper bound for done_, and clamp needs that bound to be at
    // least 0.
    total_ = std::max(total, 0);
    done_ = std::clamp(done, 0, total_);
    Draw();
}

void TCountBar::Print(const std::string& line) {
    // \x1b[K clears what is left of the bar on that line.
    std::fprintf(stream_, "%s%s\n", drawn_ ? "\r\x1b[K" : "", line.c_str());
    drawn_ = false;
    Draw();
}

void TCountBar::Draw() {
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string left = "--:--";
    // 4 of 10 done in 10 seconds leave 2.5 * 6 = 15 seconds; with none done there is no mean to
    // work from.
    if (done_ > 0) left = Clock(spent / done_ * (total_ - done_));
    std::fprintf(stream_, "\r[%s] %d/%d %s, %s spent, %s left\x1b[K", Cells(done_, total_).c_str(),
                 done_, total_, unit_.c_str(), Clock(spent).c_str(), left.c_str());
    std::fflush(stream_);
    drawn_ = true;
}

void TCountBar::Finish() {
    if (!drawn_) return;
    std::fputc('\n', stream_);
    std::fflush(stream_);
    drawn_ = false;
}

bool TProgressBar::WantedOn(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

} // namespace dotforge::cli
