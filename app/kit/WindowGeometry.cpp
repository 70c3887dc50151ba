#include "kit/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>

namespace dotforge {

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
}

QPoint WithinArea(const QRect& frame, const QRect& available) {
    return QPoint(std::clamp(frame.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - frame.width())),
                  std::clamp(frame.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - frame.height())));
}

QPoint BesidePosition(const QRect& frame, const QRect& other, const QRect& available) {
    const QSize size = frame.size();
    const std::array<QPoint, 4> candidates{QPoint(other.right() + 1, other.top()),
                                           QPoint(other.left() - size.width(), other.top()),
                                           QPoint(other.left(), other.bottom() + 1),
                                           QPoint(other.left(), other.top() - size.height())};
    QPoint best = frame.topLeft();
    long long leastCovered = -1;
    for (QPoint place : candidates) {
        // Kept on the screen, even where that means covering some of the other window.
        place = WithinArea(QRect(place, size), available);
        const QRect covered = QRect(place, size).intersected(other);
        const long long area = covered.isEmpty() ? 0 : 1LL * covered.width() * covered.height();
        if (leastCovered < 0 || area < leastCovered) {
            best = place;
            leastCovered = area;
        }
    }
    return best;
}

std::vector<int> SlidingCloseTops(int top, int height) {
    std::vector<int> tops;
    for (int step = 1; top > -height; ++step) {
        top -= step;
        tops.push_back(top);
    }
    return tops;
}

} // namespace dotforge
