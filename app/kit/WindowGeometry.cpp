#include "kit/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dotforge {

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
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
