/*
 * Paints a progress bar whose centred percentage changes colour where the bar covers it.
 * SetProgress clamps the value and repaints only when it changes.
 */
#include "kit/Gauge.h"

#include <QPainter>

#include <algorithm>

namespace dotforge {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the whole rectangle, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::SetProgress(int value) {
    const int clamped = std::clamp(value, MinValue, MaxValue);
    if (clamped == progress_) return;
    progress_ = clamped;
    // Paints at once, so progress shows even while a long task holds up the event loop.
    repaint();
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    const QRect filled(inside.left(), inside.top(), inside.width() * PercentDone() / 100,
                       inside.height());
    const QString text = QString::number(PercentDone()) + QLatin1Char('%');

    painter.fillRect(frame, Qt::black);
    painter.fillRect(inside, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(inside, Qt::AlignCenter, text);

    // The second pass is clipped to the bar: a digit on its edge comes out half white, half black.
    painter.setClipRect(filled);
    painter.fillRect(filled, Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(inside, Qt::AlignCenter, text);
}

} // namespace dotforge
