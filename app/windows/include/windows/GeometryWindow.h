#pragma once

#include "engine/StereogramTypes.h"
#include "plot/Drawing.h"

#include <QWidget>

#include <functional>

class QTimer;

namespace dotforge {

// The viewing geometry of the main window's settings as a picture (plot::GeometryDrawing, the
// drawing dotforge-cli geometry --plot writes), scaled to the window; it follows the settings
// as they change.
class TGeometryWindow : public QWidget {
    Q_OBJECT

  public:
    using TSettingsSource = std::function<const TStereogramSettings&()>;

    TGeometryWindow(TSettingsSource settings, QWidget* parent = nullptr);

    // The drawing shown, for the tests.
    const plot::TDrawing& Drawing() const { return drawing_; }

    // Draws the settings again if they changed since the last look.
    void Follow();

  signals:
    void Redrawn();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TSettingsSource settings_;
    plot::TDrawing drawing_;
    QTimer* follow_ = nullptr;
};

// Opens the owner's geometry window, or brings it to the front when it is open already. It is
// a window of its own that closes with the owner.
TGeometryWindow* ShowGeometryWindow(QWidget* owner, TGeometryWindow::TSettingsSource settings);

} // namespace dotforge
