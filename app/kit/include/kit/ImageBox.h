#pragma once

#include "kit/ClickTracker.h"
#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/Picture.h"

#include <QImage>
#include <QWidget>

namespace dotforge {

// The bitmap as a 24-bit image for drawing; a null image for an empty bitmap.
QImage ToQImage(const TBitmap& bitmap);

// An image box: shows its picture, stretched to the box or unscaled from the top-left corner.
// Without a picture it draws nothing at all, so whatever lies beneath shows through.
class TImage : public QWidget {
    Q_OBJECT

  public:
    explicit TImage(QWidget* parent = nullptr);

    const TPicture& Picture() const { return picture_; }
    // Takes a copy; pictures share their never-changing bitmaps, so this is cheap.
    void SetPicture(const TPicture& picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

  signals:
    void Click();
    void DblClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    TPicture picture_;
    QImage image_;
    bool stretch_ = false;
    TClickTracker click_;
};

} // namespace dotforge
