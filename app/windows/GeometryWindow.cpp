#include "windows/GeometryWindow.h"

#include "windows/DrawingPainter.h"

#include "engine/Resolution.h"
#include "plot/GeometryDrawing.h"

#include <QPainter>
#include <QTimer>

namespace dotforge {
namespace {

const QString kObjectName = QStringLiteral("GeometryWindow");

// The main window announces no change of its settings. Looking at them ten times a second costs
// a resolution of the settings (microseconds), and the window is painted again only on a change.
constexpr int kFollowMs = 100;

} // namespace

TGeometryWindow::TGeometryWindow(TSettingsSource settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(std::move(settings)) {
    setObjectName(kObjectName);
    setWindowTitle(QStringLiteral("Geometría"));
    setAttribute(Qt::WA_DeleteOnClose);
    drawing_ = plot::GeometryDrawing(ResolveAsIs(settings_()));
    resize(int(drawing_.width), int(drawing_.height));
    setMinimumSize(400, 250);
    follow_ = new QTimer(this);
    follow_->setInterval(kFollowMs);
    connect(follow_, &QTimer::timeout, this, &TGeometryWindow::Follow);
    follow_->start();
}

void TGeometryWindow::Follow() {
    plot::TDrawing drawing = plot::GeometryDrawing(ResolveAsIs(settings_()));
    if (drawing == drawing_) return;
    drawing_ = std::move(drawing);
    update();
    emit Redrawn();
}

// Scaled to fit, keeping its shape, and centred.
void TGeometryWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (drawing_.width <= 0 || drawing_.height <= 0) return;
    const double scale = std::min(width() / drawing_.width, height() / drawing_.height);
    painter.translate((width() - drawing_.width * scale) / 2,
                      (height() - drawing_.height * scale) / 2);
    painter.scale(scale, scale);
    PaintDrawing(painter, drawing_);
}

TGeometryWindow* ShowGeometryWindow(QWidget* owner, TGeometryWindow::TSettingsSource settings) {
    auto* window = owner->findChild<TGeometryWindow*>(kObjectName, Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new TGeometryWindow(std::move(settings), owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace dotforge
