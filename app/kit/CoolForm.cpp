#include "kit/CoolForm.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace dotforge {

// The union of the rectangles, which need not be banded: a hand-made block is read the same way.
QRegion ToQRegion(const TRegionData& region) {
    QRegion result;
    for (const TRegionRect& rect : region.Rects)
        result += QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    return result;
}

TCoolForm::TCoolForm(QWidget* form) : QWidget(form) {
    form->setWindowFlag(Qt::FramelessWindowHint, true);
    form->installEventFilter(this);
    setGeometry(form->rect());
    lower();
}

void TCoolForm::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TCoolForm::SetDoubleSizePicture(const QImage& picture) {
    doubleSize_ = picture;
    update();
}

void TCoolForm::SetMask2(std::span<const std::uint8_t> block) {
    mask_ = ReadMask2(block);
    ApplyRegion();
}

void TCoolForm::ApplyRegion() {
    QWidget* form = parentWidget();
    if (mask_)
        form->setMask(ToQRegion(*mask_));
    else
        form->clearMask();
}

void TCoolForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1 || doubleSize_.isNull()) {
        painter.drawImage(0, 0, picture_);
        return;
    }
    // At exactly twice the density every pixel of the larger picture lands on a device pixel;
    // at other scales it is filtered down or up, from the sharper source.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 2);
    painter.drawImage(QRect(QPoint(0, 0), picture_.size()), doubleSize_);
}

void TCoolForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QWidget* form = window();
    // The window manager moves the window itself where it can; otherwise the window follows
    // the mouse from here until the button is released.
    if (form->windowHandle() && form->windowHandle()->startSystemMove()) return;
    dragWindowStart_ = form->pos();
    dragMouseStart_ = event->globalPosition().toPoint();
}

void TCoolForm::mouseMoveEvent(QMouseEvent* event) {
    if (!dragWindowStart_ || !(event->buttons() & Qt::LeftButton)) return;
    window()->move(*dragWindowStart_ + event->globalPosition().toPoint() - dragMouseStart_);
}

void TCoolForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragWindowStart_.reset();
}

bool TCoolForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace dotforge
