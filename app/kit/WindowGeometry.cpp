/*
 * Works out window positions in screen pixels. CenterOnScreen moves its window itself, while the
 * other public functions only compute positions for the caller to apply. ClearOfControls takes its
 * trial places from Candidates, pulls each into the area with WithinArea and keeps the cheapest,
 * as measured by CoveredArea, Area and Gap.
 */
#include "kit/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <tuple>

namespace dotforge {

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The frame includes the title bar and borders, and move() places a window by that same frame.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
}

// QRect::right() is left + width - 1, hence the + 1. In an area 800 wide starting at 0, a frame
// 300 wide gets an x of 0 to 500. One 1000 wide would have the upper limit -200, which max raises
// to 0, since std::clamp needs its limits in order.
QPoint WithinArea(const QRect& frame, const QRect& available) {
    return QPoint(std::clamp(frame.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - frame.width())),
                  std::clamp(frame.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - frame.height())));
}

namespace {

long long Area(const QRect& rect) {
    // 1LL widens the product before it can overflow an int.
    return rect.isEmpty() ? 0 : 1LL * rect.width() * rect.height();
}

// A pixel under two overlapping controls counts twice.
long long CoveredArea(const QRect& place, const std::vector<QRect>& controls) {
    long long covered = 0;
    for (const QRect& control : controls)
        covered += Area(place.intersected(control));
    return covered;
}

// The gap between the two rectangles along both axes; 0 where they touch or overlap.
int Gap(const QRect& a, const QRect& b) {
    const int x = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int y = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return x + y;
}

// The places worth trying: beside the other window first, then every place whose edges meet an
// edge of the screen, the window or a control.
std::vector<QPoint> Candidates(QSize size, const QRect& other, const std::vector<QRect>& controls,
                               const QRect& available) {
    std::vector<QPoint> places{QPoint(other.right() + 1, other.top()),
                               QPoint(other.left() - size.width(), other.top()),
                               QPoint(other.left(), other.bottom() + 1),
                               QPoint(other.left(), other.top() - size.height())};
    std::vector<int> xs{available.left(), available.right() + 1 - size.width()};
    std::vector<int> ys{available.top(), available.bottom() + 1 - size.height()};
    std::vector<QRect> edges = controls;
    edges.push_back(other);
    for (const QRect& edge : edges) {
        xs.insert(xs.end(), {edge.right() + 1, edge.left() - size.width()});
        ys.insert(ys.end(), {edge.bottom() + 1, edge.top() - size.height()});
    }
    // Each x is paired with each y, so n controls give (2n + 4) squared places after the first
    // four.
    for (const int x : xs)
        for (const int y : ys)
            places.emplace_back(x, y);
    return places;
}

} // namespace

QPoint ClearOfControls(const QRect& frame, const QRect& other, const std::vector<QRect>& controls,
                       const QRect& available) {
    const QSize size = frame.size();
    QPoint best = frame.topLeft();
    std::optional<std::tuple<long long, long long, int>> bestCost;
    for (QPoint place : Candidates(size, other, controls, available)) {
        // Kept on the screen, even where that means covering some of the other window.
        place = WithinArea(QRect(place, size), available);
        const QRect covering(place, size);
        const std::tuple cost{CoveredArea(covering, controls), Area(covering.intersected(other)),
                              Gap(covering, other)};
        // Tuples compare left to right, so one covered control pixel outweighs any overlap with
        // the window or distance from it. The strict comparison leaves a tie to the earlier
        // candidate.
        if (!bestCost || cost < *bestCost) {
            best = place;
            bestCost = cost;
        }
    }
    return best;
}

std::vector<int> SlidingCloseTops(int top, int height) {
    std::vector<int> tops;
    // From top 3 with height 5 the tops are 2, 0, -3, -7; a window already out of sight gets none.
    for (int step = 1; top > -height; ++step) {
        top -= step;
        tops.push_back(top);
    }
    return tops;
}

} // namespace dotforge
