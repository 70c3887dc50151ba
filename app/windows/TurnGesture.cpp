/*
 * Watches one widget as an event filter and turns left-button drags, clicks, double clicks and the
 * wheel into signals carrying views. A drag runs from Press through Move to Release, and each view
 * is worked out from the one held at the press. A single click is announced only when the
 * double-click interval has passed without a second one, so a double click resets the view without
 * also counting as a click.
 */
#include "windows/TurnGesture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dotforge {

TTurnGesture::TTurnGesture(QWidget& box, std::function<bool()> active,
                           std::function<scene::TModelView()> view)
    : QObject(&box), box_(box), active_(std::move(active)), view_(std::move(view)) {
    click_ = new QTimer(this);
    click_->setSingleShot(true);
    click_->setInterval(QApplication::doubleClickInterval());
    connect(click_, &QTimer::timeout, this, &TTurnGesture::Clicked);
    box_.installEventFilter(this);
}

bool TTurnGesture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &box_ || !active_()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && Press(mouse->position().toPoint());
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return pressed_ &&
               Move(mouse->position().toPoint(), mouse->modifiers().testFlag(Qt::ShiftModifier));
    }
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Release();
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        click_->stop();
        // A double click arrives as press, release, double click, release: the last release must
        // not start the click timer again.
        swallowRelease_ = true;
        emit Reset();
        return true;
    case QEvent::Wheel: {
        const double notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120.0;
        scene::TModelView view = view_();
        view.fill = std::clamp(view.fill * std::pow(kFillPerNotch, notches), 0.05, scene::kMaxFill);
        emit Turned(view, false);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool TTurnGesture::Press(const QPoint& at) {
    pressed_ = true;
    dragging_ = false;
    start_ = at;
    startView_ = view_();
    return true;
}

bool TTurnGesture::Move(const QPoint& at, bool roll) {
    const QPoint moved = at - start_;
    // The distance counts only until the drag begins; after that even a move back to the start is
    // followed.
    if (!dragging_ && moved.manhattanLength() < QApplication::startDragDistance()) return true;
    dragging_ = true;
    click_->stop();
    // Angles kept within a half turn either way, as the turn dialog takes them.
    const auto turned = [](double from, int pixels) {
        // The remainder wraps instead of stopping: 170 degrees plus 20 gives -170.
        return std::remainder(from + pixels * kDegreesPerPixel, 360.0);
    };
    // Built from the starting view and the whole distance moved, so rounding does not add up and a
    // Shift pressed or let go midway swaps the roll for the yaw and pitch instead of mixing them.
    scene::TModelView view = startView_;
    if (roll) {
        view.roll = turned(startView_.roll, moved.x());
    } else {
        view.yaw = turned(startView_.yaw, moved.x());
        view.pitch = turned(startView_.pitch, moved.y());
    }
    emit Turned(view, true);
    return true;
}

bool TTurnGesture::Release() {
    const bool wasDrag = std::exchange(dragging_, false);
    pressed_ = false;
    if (wasDrag) emit Released();
    // The exchange stands first so that the flag is cleared after a drag too.
    if (std::exchange(swallowRelease_, false) || wasDrag) return true;
    click_->start();
    return true;
}

} // namespace dotforge
