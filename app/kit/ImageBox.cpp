#include "kit/ImageBox.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>
#include <vector>

namespace dotforge {

QImage ToQImage(const TBitmap& bitmap) {
    if (bitmap.Empty()) return {};
    if (bitmap.Format() == TPixelFormat::pf24bit) {
        // Same byte order as a device-independent bitmap row: blue, green, red.
        QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_BGR888);
        const auto rowBytes = static_cast<std::size_t>(bitmap.Width()) * 3;
        for (int y = 0; y < bitmap.Height(); ++y)
            std::memcpy(image.scanLine(y), bitmap.Row(y).data(), rowBytes);
        return image;
    }
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    std::vector<TDibColor> colours(static_cast<std::size_t>(bitmap.Width()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        bitmap.ColoursOfRow(y, colours);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (const TDibColor& colour : colours)
            *line++ = qRgb(colour.r, colour.g, colour.b);
    }
    return image;
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const TPicture& picture) {
    // The main window hands the same pictures back after every change of a setting; converting
    // a large bitmap again each time would make the controls lag.
    if (picture.Bitmap() == picture_.Bitmap()) return;
    picture_.Assign(picture);
    image_ = picture_.HasBitmap() ? ToQImage(*picture_.Bitmap()) : QImage();
    update();
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    if (stretch_)
        painter.drawImage(rect(), image_);
    else
        painter.drawImage(0, 0, image_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    click_.Press(*event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (click_.Release(*this, *event)) emit Click();
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit DblClick();
}

} // namespace dotforge
