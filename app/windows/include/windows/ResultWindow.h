#pragma once

#include "picturefiles/PictureFiles.h"
#include "reveal/Reveal.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QTimer;

namespace dotforge {

class TBitmap;
class TImage;
class TPicture;
class TRevealPane;
class TSaveDialog;
class TStereogram;

// The result window: the last result stretched over the whole client area, with a pop-up menu
// for a full-screen or windowed view, hiding, and saving. Closing it only hides it.
//
// Menu items are QActions named after their items (findChild<QAction*>("Fullscreen1")); the
// handlers are public and each runs under RunHandler when its item is chosen.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    // stereogram is the main window's engine, whose current Width and Height size the window
    // when it returns from full screen.
    explicit TForm2(const TStereogram& stereogram, QWidget* parent = nullptr);
    ~TForm2() override;

    // Puts the picture a run made into Image1. Every save from then on states the DPI that run
    // was made at as the file's physical size, so that the file prints at the inches the run
    // worked in. Before the first result, saves state none.
    void SetResult(const TPicture& picture, std::int32_t dpi);
    // Plays the frames in Image1 over and over, fps a second, each shown and saved as SetResult
    // shows a picture; the next SetResult or SetAnimation ends the play.
    void SetAnimation(std::vector<TPicture> frames, double fps, std::int32_t dpi);
    bool Playing() const { return !frames_.empty(); }

    // The window's outer size, frame and caption bar included. The size set is held within the
    // screen's available area, and so is the window: a larger picture is shown smaller, and
    // scrolls at real size.
    QSize OuterSize() const;
    void SetOuterSize(int width, int height);

    void FormKeyPress(QChar Key);
    void Image1DblClick();
    void Fullscreen1Click();
    void ventana1Click();
    void Close1Click();
    void SaveToBPMfile1Click();
    void N20Compress1Click();
    void N40Compress1Click();
    void N60Compress1Click();
    void N80Compress1Click();
    // Not in the classic menu: PNG keeps every pixel, where JPEG blurs the dots.
    void SaveToPngfile1Click();
    // Also not classic: the picture onto the clipboard (Ctrl+C), a full-screen switch (F11), and
    // the picture at one screen pixel per pixel, with scroll bars, as it prints.
    void Copy1Click();
    void FullScreenSwitchClick();
    void RealSize1Click();
    bool RealSize() const { return realSize_; }
    // Also not classic: the depth recovered from the picture, beside it ("Revelar", checked), for
    // every picture shown from then on.
    void Reveal1Click();
    // What the pictures to come were made with, for "Revelar" to give the engine's depth levels
    // back; without it the revealed depth is relative.
    void SetRevealRequest(const reveal::TRevealRequest& request);

    TImage* Image1 = nullptr;            // the result, stretched over the client area
    TSaveDialog* SaveDialog1 = nullptr;  // picks the file every save item writes
    QMenu* PopupMenu1 = nullptr;         // the right-click menu holding the items below
    QAction* Fullscreen1 = nullptr;      // full-screen view ("Fullscreen")
    QAction* ventana1 = nullptr;         // back to the window ("En Ventana")
    QAction* Close1 = nullptr;           // hides the window ("Cerrar")
    QAction* N1 = nullptr;               // separator before the save items
    QAction* SaveToBPMfile1 = nullptr;   // saves as BMP ("Guardar como BMP")
    QAction* SaveToJpegfile1 = nullptr;  // submenu of the JPEG qualities ("Guardar Como Jpg")
    QAction* N20Compress1 = nullptr;     // saves as JPEG, 20% compression (quality 80)
    QAction* N40Compress1 = nullptr;     // saves as JPEG, 40% compression (quality 60)
    QAction* N60Compress1 = nullptr;     // saves as JPEG, 60% compression (quality 40)
    QAction* N80Compress1 = nullptr;     // saves as JPEG, 80% compression (quality 20)
    QAction* SaveToPngfile1 = nullptr;   // saves as PNG ("Guardar como PNG"), Ctrl+S
    QAction* N2 = nullptr;               // separator before the view items
    QAction* Copy1 = nullptr;            // the picture onto the clipboard ("Copiar"), Ctrl+C
    QAction* RealSize1 = nullptr;        // checked: 1:1 pixels with scroll bars ("Tamaño real")
    QAction* Reveal1 = nullptr;          // checked: the revealed depth beside it ("Revelar")
    QAction* FullScreenSwitch = nullptr; // F11, not in the menu: full screen and back
    QScrollArea* RealSizeView = nullptr; // holds Image1 while the view is at real size
    QTimer* PlayTimer = nullptr;         // steps through an animation's frames
    TRevealPane* RevealPane = nullptr;   // the revealed depth and the work that finds it

  signals:
    // "Revelar" has put a depth beside the picture, or reported why it could not.
    void Revealed();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void CreateMenu();
    void ShowPicture(const TPicture& picture, std::int32_t dpi);
    void ShowNextFrame();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     void (TForm2::*handler)());
    void SaveAsJpeg(int quality);
    // quality: the JPEG's; the other formats take none.
    void SaveAs(TPictureFormat format, int quality);
    // Runs the save dialog with the given default extension and filter, then hands the chosen
    // file to save; a cancelled dialog writes nothing.
    void SaveWithDialog(const QString& defaultExt, const QString& filter,
                        const std::function<void(const TBitmap&, const QString&)>& save);
    void SetBorderless(bool borderless);
    void AddShortcut(QAction* item, const QKeySequence& keys);
    // Image1 fills the window, stretched, or sits unscaled in RealSizeView; with "Revelar" on,
    // the left half, and the revealed depth the right half.
    void PlaceImage();
    QRect PictureArea() const;
    void PlaceRevealBox();
    // The client width a picture of this width needs: twice it beside the revealed depth.
    int ClientWidthFor(int pictureWidth) const;
    void RememberFrame();
    // The available area of the screen the window is on, or will first show on.
    QRect AvailableArea() const;
    // Moves a normal window back within the available area where it has left it.
    void KeepOnScreen();

    const TStereogram& stereogram_;
    // Not the engine's current DPI: the settings may have changed since the run.
    std::optional<std::int32_t> resultDpi_;
    bool shownBefore_ = false;
    std::vector<TPicture> frames_;
    std::size_t frameShown_ = 0;
    bool realSize_ = false;
    bool revealing_ = false;
    // The frame and caption bar the window system last gave the window when it had them; the
    // window is resized while hidden or borderless too, when they cannot be measured.
    QSize frame_{0, 0};
    // The outer size last asked for; a window that is given it before the window system has
    // framed it gets it once the frame is known.
    QSize outerSize_;
    // Where the frame's corner was when full screen began, to come back to: full screen moves
    // the client area to the screen's corner, which would leave the caption bar above it.
    std::optional<QPoint> windowedPlace_;
};

} // namespace dotforge
