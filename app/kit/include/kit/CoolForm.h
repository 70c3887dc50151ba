#pragma once

#include "region/RegionData.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <span>

namespace dotforge {

QRegion ToQRegion(const TRegionData& region);

// The skin of a shaped window. Placed on a window, it covers the whole client area beneath
// every other control, paints its picture unscaled from the top-left corner, makes the window
// frameless, cuts the window to the region stored in its Mask2 block, and moves the window with
// the mouse while the left button is held on it.
class TCoolForm : public QWidget {
    Q_OBJECT

  public:
    explicit TCoolForm(QWidget* form);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // The same skin drawn at twice the size, painted in its place on screens of more than one
    // device pixel per pixel, so that the skin stays sharp there; none: the picture is scaled.
    const QImage& DoubleSizePicture() const { return doubleSize_; }
    void SetDoubleSizePicture(const QImage& picture);
    // Reads the block (see ReadMask2) and gives the window its shape; an empty region (N = 0)
    // leaves the window rectangular. Throws EMask2Error for a malformed block, leaving the
    // window's shape as it was.
    void SetMask2(std::span<const std::uint8_t> block);
    const std::optional<TRegionData>& Mask2() const { return mask_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyRegion();

    QImage picture_;
    QImage doubleSize_;
    std::optional<TRegionData> mask_;
    // Where the window and the mouse were when a move without the window manager's help began.
    std::optional<QPoint> dragWindowStart_;
    QPoint dragMouseStart_;
};

} // namespace dotforge
