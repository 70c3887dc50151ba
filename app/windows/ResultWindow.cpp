/*
 * Shows a stereogram or an animation, stretched to the window or at real size, with a menu to
 * save, copy, go full screen and reveal the depth beside it. SetResult and SetAnimation both go
 * through ShowPicture, and saving and copying take the picture from Image1. The layout rests on
 * PictureArea, which halves the client area while revealing_ is set. Sizes are asked for with the
 * frame included, but the frame is known only after the window is shown, so outerSize_ and frame_
 * keep the request until RememberFrame can settle it.
 */
#include "windows/ResultWindow.h"

#include "engine/Stereogram.h"
#include "kit/Application.h"
#include "kit/FileDialogs.h"
#include "kit/FilePath.h"
#include "kit/Fonts.h"
#include "kit/ImageBox.h"
#include "kit/WindowGeometry.h"
#include "picturefiles/PictureFiles.h"
#include "windows/PictureFilters.h"
#include "windows/RevealPane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dotforge {

namespace {

constexpr QSize kInitialOuterSize(610, 426);
constexpr QChar kEscape(27);

std::optional<TPhysicalSize> PhysicalSizeAt(std::optional<std::int32_t> dpi) {
    if (!dpi) return std::nullopt;
    return TPhysicalSize{*dpi};
}

} // namespace

TForm2::TForm2(const TStereogram& stereogram, QWidget* parent)
    : QWidget(parent), stereogram_(stereogram) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(
        QStringLiteral("Estereograma - usa click del boton izquierdo del raton para las Opciones"));
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    LoadApplicationFonts();
    setFont(SansSerifFont(11));

    // resizeEvent uses Image1, RealSizeView and RevealPane without checking them, so they are made
    // before the window gets its size at the end.
    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetStretch(true);
    Image1->installEventFilter(this);
    connect(Image1, &TImage::DblClick, this, [this] { RunHandler([this] { Image1DblClick(); }); });

    RealSizeView = new QScrollArea(this);
    RealSizeView->setObjectName(QStringLiteral("RealSizeView"));
    RealSizeView->setFrameShape(QFrame::NoFrame);
    RealSizeView->setBackgroundRole(QPalette::Dark);
    RealSizeView->hide();

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->SetFolderMemoryKey(QStringLiteral("SaveFolder"));
    PlayTimer = new QTimer(this);
    PlayTimer->setObjectName(QStringLiteral("PlayTimer"));
    connect(PlayTimer, &QTimer::timeout, this, [this] { ShowNextFrame(); });
    RevealPane = new TRevealPane(*this);
    RevealPane->setObjectName(QStringLiteral("RevealPane"));
    connect(RevealPane, &TRevealPane::Revealed, this, [this](const std::exception_ptr& error) {
        // A depth that is not the picture's must not stay beside it.
        if (error) RevealPane->Box()->SetPicture(TPicture());
        // Thrown again inside RunHandler, so a failed reveal is handled the same way as a menu
        // handler that throws.
        RunHandler([&error] {
            if (error) std::rethrow_exception(error);
        });
        // Sent after a failure too: it tells that the attempt has ended, not that it succeeded.
        emit Revealed();
    });
    CreateMenu();
    SetOuterSize(kInitialOuterSize.width(), kInitialOuterSize.height());
}

TForm2::~TForm2() = default;

void TForm2::SetResult(const TPicture& picture, std::int32_t dpi) {
    PlayTimer->stop();
    // Without the old frames a later tick has nothing to put over the still picture.
    frames_.clear();
    ShowPicture(picture, dpi);
}

void TForm2::SetAnimation(std::vector<TPicture> frames, double fps, std::int32_t dpi) {
    PlayTimer->stop();
    frames_ = std::move(frames);
    frameShown_ = 0;
    // An empty list stops the old animation but leaves the last picture on view.
    if (frames_.empty()) return;
    ShowPicture(frames_.front(), dpi);
    // The timer takes whole milliseconds: 30 frames a second give 33.33, rounded to 33. The floor
    // of 1 matters because an interval of 0 would fire whenever the event loop is idle. As a
    // divisor, fps must be above zero.
    PlayTimer->setInterval(std::max(1, static_cast<int>(std::lround(1000 / fps))));
    // A hidden window does not start playing here; showEvent starts the timer when it appears.
    if (isVisible()) PlayTimer->start();
}

void TForm2::ShowPicture(const TPicture& picture, std::int32_t dpi) {
    Image1->SetPicture(picture);
    resultDpi_ = dpi;
    // At real size the box is as large as its picture, so a new picture may need a new box size; a
    // stretched box fills its area whatever the picture.
    if (realSize_) PlaceImage();
    // An animation's first frame stands for the others.
    if (revealing_) RevealPane->Reveal(picture);
}

void TForm2::ShowNextFrame() {
    if (frames_.empty()) return;
    // Wraps to the start: with three frames the order is 0, 1, 2, 0. The frame goes straight to
    // the box, past ShowPicture, so a tick neither lays out the window nor starts a reveal.
    frameShown_ = (frameShown_ + 1) % frames_.size();
    Image1->SetPicture(frames_[frameShown_]);
}

QAction* TForm2::AddItem(QMenu* menu, const char* name, const QString& caption,
                         void (TForm2::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    // The handler is entered through RunHandler, so what it throws, as Copy1Click does without a
    // picture, reaches that first and not Qt's signal code.
    connect(item, &QAction::triggered, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    return item;
}

void TForm2::CreateMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Fullscreen1 =
        AddItem(PopupMenu1, "Fullscreen1", QStringLiteral("Fullscreen"), &TForm2::Fullscreen1Click);
    ventana1 =
        AddItem(PopupMenu1, "ventana1", QStringLiteral("En Ventana"), &TForm2::ventana1Click);
    Close1 = AddItem(PopupMenu1, "Close1", QStringLiteral("Cerrar"), &TForm2::Close1Click);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    SaveToBPMfile1 = AddItem(PopupMenu1, "SaveToBPMfile1", QStringLiteral("Guardar como BMP"),
                             &TForm2::SaveToBPMfile1Click);

    QMenu* jpegMenu = PopupMenu1->addMenu(QStringLiteral("Guardar Como Jpg"));
    SaveToJpegfile1 = jpegMenu->menuAction();
    SaveToJpegfile1->setObjectName(QStringLiteral("SaveToJpegfile1"));
    N20Compress1 = AddItem(jpegMenu, "N20Compress1", QStringLiteral("20% Compresion"),
                           &TForm2::N20Compress1Click);
    N40Compress1 = AddItem(jpegMenu, "N40Compress1", QStringLiteral("40% Compresion "),
                           &TForm2::N40Compress1Click);
    N60Compress1 = AddItem(jpegMenu, "N60Compress1", QStringLiteral("60% Compresion"),
                           &TForm2::N60Compress1Click);
    N80Compress1 = AddItem(jpegMenu, "N80Compress1", QStringLiteral("80% Compresion"),
                           &TForm2::N80Compress1Click);
    SaveToPngfile1 = AddItem(PopupMenu1, "SaveToPngfile1", QStringLiteral("Guardar como PNG"),
                             &TForm2::SaveToPngfile1Click);

    AddShortcut(SaveToPngfile1, QKeySequence::Save);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Copy1 = AddItem(PopupMenu1, "Copy1", QStringLiteral("Copiar"), &TForm2::Copy1Click);
    AddShortcut(Copy1, QKeySequence::Copy);
    RealSize1 =
        AddItem(PopupMenu1, "RealSize1", QStringLiteral("Tamaño real"), &TForm2::RealSize1Click);
    RealSize1->setCheckable(true);
    Reveal1 = AddItem(PopupMenu1, "Reveal1", QStringLiteral("Revelar"), &TForm2::Reveal1Click);
    Reveal1->setCheckable(true);
    // This action is added to the window but not to the menu, so F11 works without a visible item.
    FullScreenSwitch = new QAction(this);
    FullScreenSwitch->setObjectName(QStringLiteral("FullScreenSwitch"));
    connect(FullScreenSwitch, &QAction::triggered, this,
            [this] { RunHandler([this] { FullScreenSwitchClick(); }); });
    AddShortcut(FullScreenSwitch, QKeySequence(Qt::Key_F11));

    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { PopupMenu1->popup(Image1->mapToGlobal(position)); });
}

// The window holds the item too, so that its keys work without the menu open.
void TForm2::AddShortcut(QAction* item, const QKeySequence& keys) {
    item->setShortcut(keys);
    item->setShortcutContext(Qt::WindowShortcut);
    addAction(item);
}

QSize TForm2::OuterSize() const {
    return frameGeometry().size();
}

// Takes the size with the frame included and the width for one picture. With a frame 16 wide, 610
// leaves a client width of 594; while revealing that doubles to 1188 and outerSize_ becomes 1204
// wide. The total is then cut to the screen's free area, and the frame is taken off again because
// resize counts the client area alone.
void TForm2::SetOuterSize(int width, int height) {
    QSize frame(0, 0);
    if (!(windowFlags() & Qt::FramelessWindowHint)) {
        frame = frameGeometry().size() - geometry().size();
        // A window not shown yet reports no frame, so the last one remembered stands in for it.
        if (frame == QSize(0, 0)) frame = frame_;
    }
    outerSize_ = QSize(ClientWidthFor(width - frame.width()) + frame.width(), height);
    if (const QRect area = AvailableArea(); area.isValid())
        outerSize_ = outerSize_.boundedTo(area.size());
    resize(outerSize_ - frame);
    KeepOnScreen();
}

QRect TForm2::AvailableArea() const {
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    return display ? display->availableGeometry() : QRect();
}

void TForm2::KeepOnScreen() {
    const QRect area = AvailableArea();
    // A maximised, minimised or full-screen window is left where the window system put it.
    if (windowState() != Qt::WindowNoState || !area.isValid()) return;
    // A window not framed yet is measured with the frame it will get.
    QRect frame = frameGeometry();
    if (frame.size() == size() && !(windowFlags() & Qt::FramelessWindowHint))
        frame.setSize(size() + frame_);
    const QPoint place = WithinArea(frame, area);
    if (place != frame.topLeft()) move(place);
}

void TForm2::RememberFrame() {
    const QSize frame = frameGeometry().size() - geometry().size();
    // Nothing to learn from a borderless or unframed window. The last test also ends the
    // recursion, since the resize below raises resizeEvent, which calls this method again.
    if ((windowFlags() & Qt::FramelessWindowHint) || frame == QSize(0, 0) || frame == frame_)
        return;
    // Stored before resizing, so that the nested call finds the frame already known. A window
    // asked for at 610 but sized with no frame has a client width of 610; once a frame of 16
    // appears, it shrinks to 594.
    frame_ = frame;
    // Sized before it was first framed (a hidden window has no frame yet): the frame came on top
    // of the size asked for.
    if (outerSize_.isValid() && windowState() == Qt::WindowNoState && size() != outerSize_ - frame)
        resize(outerSize_ - frame);
    KeepOnScreen();
}

void TForm2::FormKeyPress(QChar Key) {
    if (Key == kEscape) close();
}

void TForm2::Image1DblClick() {
    close();
}

void TForm2::Close1Click() {
    // No close event is sent, unlike with Escape or a double-click; the window keeps its picture
    // for the next time it is shown.
    hide();
}

void TForm2::Fullscreen1Click() {
    // The place is noted only from a normal framed window, so choosing full screen twice does not
    // replace it with the corner of the screen.
    if (windowState() == Qt::WindowNoState && !(windowFlags() & Qt::FramelessWindowHint))
        windowedPlace_ = pos();
    SetBorderless(true);
    // Covering the screen ourselves as well serves where no window manager honours the state.
    if (const QScreen* display = screen()) setGeometry(display->geometry());
    setWindowState(Qt::WindowFullScreen);
}

void TForm2::ventana1Click() {
    // The order matters: KeepOnScreen does nothing outside the normal state, and SetOuterSize
    // leaves room for a frame only once the window is no longer borderless.
    setWindowState(Qt::WindowNoState);
    SetBorderless(false);
    // A stereogram of 640 by 480 asks for 650 by 510, frame included; while revealing,
    // SetOuterSize widens that for the second picture.
    SetOuterSize(stereogram_.Width() + 10, stereogram_.Height() + 30);
    // The place is used up here, so choosing this item again in a framed window does not send it
    // back to an old position.
    if (windowedPlace_) move(*std::exchange(windowedPlace_, std::nullopt));
    KeepOnScreen();
}

// Changing the frame makes the window system take the window down; a shown window comes back.
void TForm2::SetBorderless(bool borderless) {
    if (static_cast<bool>(windowFlags() & Qt::FramelessWindowHint) == borderless) return;
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, borderless);
    if (visible) show();
}

void TForm2::SaveToBPMfile1Click() {
    SaveAs(TPictureFormat::Bmp, 0);
}

void TForm2::N20Compress1Click() {
    // The menu speaks of compression and the writer of quality, so one is 100 less the other: 20%
    // compression is quality 80, and 80% is quality 20.
    SaveAsJpeg(80);
}

void TForm2::N40Compress1Click() {
    SaveAsJpeg(60);
}

void TForm2::N60Compress1Click() {
    SaveAsJpeg(40);
}

void TForm2::N80Compress1Click() {
    SaveAsJpeg(20);
}

void TForm2::SaveAsJpeg(int quality) {
    SaveAs(TPictureFormat::Jpeg, quality);
}

void TForm2::SaveToPngfile1Click() {
    SaveAs(TPictureFormat::Png, 0);
}

void TForm2::SaveAs(TPictureFormat format, int quality) {
    SaveWithDialog(SavePictureExtension(format), SavePictureFilter(format),
                   [this, format, quality](const TBitmap& bitmap, const QString& fileName) {
                       SavePictureFile(bitmap, FilePath(fileName), format, quality,
                                       PhysicalSizeAt(resultDpi_));
                   });
}

void TForm2::Copy1Click() {
    const TPicture& picture = Image1->Picture();
    // Checked first, so that a failed copy leaves the clipboard as it was.
    if (!picture.HasBitmap()) throw EPictureFileError("There is no picture to copy.");
    QGuiApplication::clipboard()->setImage(ToQImage(*picture.Bitmap()));
}

void TForm2::FullScreenSwitchClick() {
    if (windowState() & Qt::WindowFullScreen)
        ventana1Click();
    else
        Fullscreen1Click();
}

void TForm2::RealSize1Click() {
    realSize_ = !realSize_;
    // A checkable item changes its own mark when clicked; setting it from realSize_ keeps the two
    // in step however the handler is reached.
    RealSize1->setChecked(realSize_);
    PlaceImage();
}

void TForm2::SetRevealRequest(const reveal::TRevealRequest& request) {
    RevealPane->SetRequest(request);
}

int TForm2::ClientWidthFor(int pictureWidth) const {
    return revealing_ ? 2 * pictureWidth : pictureWidth;
}

QRect TForm2::PictureArea() const {
    if (!revealing_) return rect();
    return QRect(0, 0, width() / 2, height());
}

// The picture's width again beside it, where the window is not full screen; the screen's edge
// still bounds it.
void TForm2::Reveal1Click() {
    // Measured before revealing_ changes, because PictureArea depends on it. A client area 600
    // wide gives 600 when turning the reveal on, and SetOuterSize makes it 1200; turning it off
    // measures half of 1200 and goes back to 600.
    const int pictureWidth = PictureArea().width();
    revealing_ = !revealing_;
    Reveal1->setChecked(revealing_);
    if (revealing_)
        RevealPane->Reveal(Image1->Picture());
    else
        RevealPane->Drop();
    // Outer width less client width is the frame, so the request is for a window holding one
    // picture; ClientWidthFor does any doubling.
    if (windowState() == Qt::WindowNoState && !(windowFlags() & Qt::FramelessWindowHint))
        SetOuterSize(OuterSize().width() - width() + pictureWidth, OuterSize().height());
    // Needed even after a resize request, since a full-screen window keeps its size and sends no
    // resize event, yet its halves have changed.
    PlaceImage();
}

// The scroll area takes the box as its content and gives it back; the box keeps its key preview,
// double-click and menu either way.
void TForm2::PlaceImage() {
    if (realSize_) {
        if (RealSizeView->widget() != Image1) RealSizeView->setWidget(Image1);
        Image1->SetStretch(false);
        const TPicture& picture = Image1->Picture();
        // The scroll area does not resize its content, so the box gets the picture's own size and
        // can be scrolled when that is larger than the view.
        Image1->resize(picture.HasBitmap() ? QSize(picture.Width(), picture.Height()) : QSize());
        RealSizeView->setGeometry(PictureArea());
        RealSizeView->show();
    } else {
        if (RealSizeView->widget() == Image1) {
            // takeWidget leaves the box without a parent. It must be given back to the window, or
            // it would have no owner and show as a window of its own; changing the parent also
            // hides it, hence the show below.
            RealSizeView->takeWidget();
            Image1->setParent(this);
        }
        RealSizeView->hide();
        Image1->SetStretch(true);
        Image1->setGeometry(PictureArea());
    }
    Image1->show();
    PlaceRevealBox();
}

void TForm2::PlaceRevealBox() {
    TImage* box = RevealPane->Box();
    // QRect's right edge is its last column, so the box starts one further. In a client area 1201
    // wide the picture has columns 0 to 599 and the box the 601 from column 600 on.
    box->setGeometry(
        QRect(PictureArea().right() + 1, 0, width() - PictureArea().width(), height()));
    box->setVisible(revealing_);
}

void TForm2::SaveWithDialog(const QString& defaultExt, const QString& filter,
                            const std::function<void(const TBitmap&, const QString&)>& save) {
    const TPicture& picture = Image1->Picture();
    // Before asking for a file: there would be nothing to write into it.
    if (!picture.HasBitmap()) throw EPictureFileError("There is no picture to save.");
    // One dialog serves the BMP, JPEG and PNG items, so name, extension and filter are set anew
    // before it opens, or those of the last save would remain.
    SaveDialog1->SetFileName(QString());
    SaveDialog1->SetDefaultExt(defaultExt);
    SaveDialog1->SetFilter(filter);
    if (!SaveDialog1->Execute(this)) return;
    save(*picture.Bitmap(), SaveDialog1->FileName());
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Playing() && !PlayTimer->isActive()) PlayTimer->start();
    // Centring is for the first showing alone. Later ones, such as the show in SetBorderless, must
    // not move a window the user has placed.
    if (shownBefore_) return;
    shownBefore_ = true;
    CenterOnScreen(*this);
    KeepOnScreen();
}

// A hidden window's animation waits where it was.
void TForm2::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    PlayTimer->stop();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // The key's text is tried first; an Escape that arrives without text is known by its code. The
    // branches exclude each other, so one key press calls FormKeyPress at most once.
    const QString text = event->text();
    if (!text.isEmpty())
        RunHandler([this, key = text.front()] { FormKeyPress(key); });
    else if (event->key() == Qt::Key_Escape)
        RunHandler([this] { FormKeyPress(kEscape); });
    QWidget::keyPressEvent(event);
}

// Key preview: keys meant for the image box pass through the window's handler first.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (realSize_)
        RealSizeView->setGeometry(PictureArea());
    else
        Image1->setGeometry(PictureArea());
    PlaceRevealBox();
    RememberFrame();
}

void TForm2::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    RememberFrame();
}

} // namespace dotforge
