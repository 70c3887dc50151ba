/*
 * Draws a progress line over itself by starting each one with a carriage return, and ends it on
 * destruction if it was ever drawn.
 */
#include "FrameProgress.h"

#include <string>

namespace dotforge::cli {
namespace {

// Minutes are not folded into hours: 3725 seconds give 62:05.
std::string Clock(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace

void TFrameProgress::Show(int done, int total) {
    if (total < 1) return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    constexpr int kCells = 30;
    // Rounded down, so the last cell fills only at the end: 7 of 20 frames give 210 / 20 = 10
    // cells. done must stay within 0 and total, or a string length below would go negative.
    const int filled = static_cast<int>(static_cast<long long>(done) * kCells / total);
    const std::string bar = std::string(filled, '#') + std::string(kCells - filled, '.');
    // The mean time per frame times the frames left, rounded: 4 of 10 frames in 10 seconds leave
    // 15. Before the first frame there is no pace to go by.
    const std::string left =
        done > 0 ? Clock(static_cast<long long>(elapsed / done * (total - done) + 0.5)) : "?";
    std::fprintf(stream_, "\r[%s] %d/%d frames, %s elapsed, %s left ", bar.c_str(), done, total,
                 Clock(static_cast<long long>(elapsed)).c_str(), left.c_str());
    std::fflush(stream_);
    shown_ = true;
}

TFrameProgress::~TFrameProgress() {
    if (!shown_) return;
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

} // namespace dotforge::cli
