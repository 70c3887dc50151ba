// The result window: its menu, views, hiding, and saving in every format.

#include "AppTestSupport.h"

#include "engine/Stereogram.h"
#include "kit/Controls.h"
#include "kit/FileDialogs.h"
#include "kit/ImageBox.h"
#include "picturefiles/PictureFiles.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <functional>

using namespace dotforge;
using namespace dotforge::testing;

using TSaver =
    std::function<void(const TBitmap&, const std::filesystem::path&, std::optional<TPhysicalSize>)>;
// The meta-type system has to know this type before addColumn and QFETCH can carry a saver through
// the test table. The macro specialises a Qt template, so it stands at global scope, before the
// unnamed namespace.
Q_DECLARE_METATYPE(TSaver)

namespace {

// The DPI of the run that made the picture the window shows.
constexpr int kRunDpi = 150;

// A file that can't be opened reads as empty, just like an empty one. Two missing files would
// therefore compare equal, so a caller comparing contents has to check for emptiness first.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A number stored in size bytes from at on, most significant first unless littleEndian.
std::uint32_t Number(const QByteArray& bytes, qsizetype at, int size, bool littleEndian = false) {
    std::uint32_t value = 0;
    // Each turn moves the bytes so far up by eight bits and adds the next one, taken from the far
    // end when littleEndian. The bytes 12 17 00 00 (hex) are thus read as 00 00 17 12, which is
    // 5906. The cast matters where char is signed: a byte of 80 hex or more would otherwise be
    // negative and set all the higher bits. Four bytes are the most that fit in value.
    for (int i = 0; i < size; ++i)
        value = value << 8 |
                static_cast<std::uint8_t>(bytes.at(at + (littleEndian ? size - 1 - i : i)));
    return value;
}

QString Density(std::uint32_t x, std::uint32_t y, const QString& unit) {
    return QStringLiteral("%1 x %2 %3").arg(x).arg(y).arg(unit);
}

// The file's own code for its unit, named when it is the one we write.
QString Unit(char code, char ours, const char* name) {
    // A foreign code stays in the text as a number, such as "in unit 2", so a failed comparison
    // shows what the file really holds.
    return code == ours ? QString::fromLatin1(name) : QStringLiteral("in unit %1").arg(int(code));
}

// The density fields as other programs find them: a BMP's biXPelsPerMeter and biYPelsPerMeter,
// the JFIF marker that comes right after a JPEG's start, a PNG's pHYs chunk.
QString StatedDensity(const QByteArray& file) {
    // The second density field starts at byte 42 and is four bytes long, so 46 bytes must be there
    // before either is read. BMP stores its numbers least significant byte first, unlike the other
    // two formats.
    if (file.startsWith("BM") && file.size() >= 46)
        return Density(Number(file, 38, 4, true), Number(file, 42, 4, true), "per metre");
    // The length of 5 takes in the zero byte that ends the JFIF identifier. Unit, x and y follow
    // at bytes 13, 14 and 16, the last ending at byte 18.
    if (file.startsWith("\xFF\xD8") && file.mid(6, 5) == QByteArray("JFIF", 5) && file.size() >= 18)
        return Density(Number(file, 14, 2), Number(file, 16, 2), Unit(file.at(13), 1, "per inch"));
    // The chunk's data begins right after its four-letter type: x at +4, y at +8 and the unit byte
    // at +12, hence 13 bytes from the type on. A missing chunk gives -1, which the next condition
    // turns away before any offset is used.
    const qsizetype chunk = file.indexOf("pHYs");
    if (file.startsWith("\x89PNG") && chunk >= 0 && file.size() >= chunk + 13)
        return Density(Number(file, chunk + 4, 4), Number(file, chunk + 8, 4),
                       Unit(file.at(chunk + 12), 1, "per metre"));
    return QStringLiteral("none");
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and for each row of a function
// with a _data partner, so no window, engine or folder passes from one case to the next. Saves are
// driven by triggering the menu's actions; all but one replace the file dialog with a runner that
// plays the user's answer.
class ResultWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void menuItems();
    void fullscreenThenWindowed();
    void keptWithinTheScreen_data();
    void keptWithinTheScreen();
    void fullScreenComesBackWhereItWas();
    void hidesInsteadOfClosing_data();
    void hidesInsteadOfClosing();
    void savesEveryFormat_data();
    void savesEveryFormat();
    void savesTheDpiOfTheRunThatMadeThePicture_data();
    void savesTheDpiOfTheRunThatMadeThePicture();
    void cancelledSaveWritesNothing_data();
    void cancelledSaveWritesNothing();
    void savingThroughTheRealDialog();
    void savingWithoutAPictureIsRefused_data();
    void savingWithoutAPictureIsRefused();
    void failedSaveIsReported();
    void saveFolderMustExist();

  private:
    // Declared before the window, which works on this engine, so that it also outlives the window
    // if the members are destroyed without cleanup.
    std::unique_ptr<TStereogram> engine_;
    std::unique_ptr<TForm2> form_;
    std::unique_ptr<QTemporaryDir> folder_;
};

// The window gets its picture but is not shown; tests that depend on visibility or geometry show
// it themselves. The unequal sides, 37 by 23, make a swap of width and height visible.
void ResultWindowTest::init() {
    engine_ = std::make_unique<TStereogram>();
    form_ = std::make_unique<TForm2>(*engine_);
    form_->SetResult(PatternPicture(37, 23), kRunDpi);
    folder_ = std::make_unique<QTemporaryDir>();
}

void ResultWindowTest::cleanup() {
    // The window goes first because it was built on the engine and still reads its size when a
    // menu item is clicked.
    form_.reset();
    engine_.reset();
    folder_.reset();
}

void ResultWindowTest::menuItems() {
    QCOMPARE(Captions(form_->PopupMenu1),
             (QStringList{"Fullscreen", "En Ventana", "Cerrar", "-", "Guardar como BMP",
                          "Guardar Como Jpg", "Guardar como PNG", "-", "Copiar", "Tamaño real",
                          "Revelar"}));
    QMenu* jpegMenu = form_->SaveToJpegfile1->menu();
    QVERIFY(jpegMenu);
    // Captions are compared to the letter, including the space at the end of the second one.
    QCOMPARE(Captions(jpegMenu), (QStringList{"20% Compresion", "40% Compresion ", "60% Compresion",
                                              "80% Compresion"}));
    // The object names matter beyond this test: the saving tests find their actions by them. The
    // submenu's four names come after the eleven of the main menu because the two action lists are
    // joined in that order.
    QStringList names;
    for (const QAction* item : form_->PopupMenu1->actions() + jpegMenu->actions())
        names.append(item->objectName());
    QCOMPARE(names, (QStringList{"Fullscreen1", "ventana1", "Close1", "N1", "SaveToBPMfile1",
                                 "SaveToJpegfile1", "SaveToPngfile1", "N2", "Copy1", "RealSize1",
                                 "Reveal1", "N20Compress1", "N40Compress1", "N60Compress1",
                                 "N80Compress1"}));
    QCOMPARE(form_->Image1->contextMenuPolicy(), Qt::CustomContextMenu);
}

void ResultWindowTest::fullscreenThenWindowed() {
    QCOMPARE(form_->OuterSize(), QSize(610, 426));
    // This size differs both from the 37 x 23 picture and from the window's initial size, so the
    // windowed size checked below can come from neither.
    engine_->SetWidth(320);
    engine_->SetHeight(200);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

    form_->Fullscreen1->trigger();
    // Qt hides a window when its flags change, so going frameless needs the window shown again;
    // the same holds on the way back.
    QVERIFY(form_->isVisible());
    QVERIFY(form_->windowState() & Qt::WindowFullScreen);
    QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form_->geometry(), form_->screen()->geometry());
    QCOMPARE(form_->Image1->geometry(), form_->rect());

    // The engine's values at the moment of the click count, not those of the picture shown.
    engine_->SetWidth(300);
    form_->ventana1->trigger();
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->windowState(), Qt::WindowNoState);
    QVERIFY(!(form_->windowFlags() & Qt::FramelessWindowHint));
    // The engine's 300 x 200 plus 10 across and 30 down for the frame and caption bar. With the
    // width from before the change it would be 330.
    QCOMPARE(form_->OuterSize(), QSize(310, 230));
    QCOMPARE(form_->Image1->geometry(), form_->rect());
}

void ResultWindowTest::keptWithinTheScreen_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addRow("fits") << QSize(320, 200);
    // Larger than the screen at twice the density.
    QTest::addRow("640 x 480") << QSize(640, 480);
    QTest::addRow("larger than the screen") << QSize(2000, 1500);
    // Limited in one direction: 3010 x 130 is asked for, and on a screen narrower than that the
    // width is cut while the height stays 130.
    QTest::addRow("wider than the screen") << QSize(3000, 100);
}

// A result larger than the screen opened with its edges and caption bar off the screen, where
// "Tamaño real" could not scroll to them. Also run with QT_SCALE_FACTOR=2.
void ResultWindowTest::keptWithinTheScreen() {
    QFETCH(QSize, picture);
    const QRect area = form_->screen()->availableGeometry();
    const QSize asked = picture + QSize(10, 30);
    form_->SetResult(PatternPicture(picture.width(), picture.height()), kRunDpi);
    form_->SetOuterSize(asked.width(), asked.height());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY(area.contains(form_->frameGeometry()));
    // boundedTo takes the smaller value for each side separately. With 1920 x 1040 available, 2010
    // x 1530 becomes 1920 x 1040, and 3010 x 130 becomes 1920 x 130.
    QCOMPARE(form_->OuterSize(), asked.boundedTo(area.size()));
    QCOMPARE(form_->Image1->geometry(), form_->rect());

    // The next result, in a window the user left in the screen's corner.
    form_->move(area.bottomRight() - QPoint(40, 40));
    // Only 40 pixels are left to the right and below, so keeping the corner would push the window
    // off the screen. Asking for a size must therefore move the window too, even when the size is
    // the one it already has.
    form_->SetOuterSize(asked.width(), asked.height());
    QVERIFY(area.contains(form_->frameGeometry()));

    // Every pixel of the picture within reach at real size.
    form_->RealSize1->trigger();
    const QWidget* view = form_->RealSizeView->viewport();
    // A scroll bar's maximum is the picture's length less the visible part, or 0 when it all fits.
    // The ranges settle as layout events are handled, so both sides are evaluated again until they
    // agree.
    QTRY_COMPARE(form_->RealSizeView->horizontalScrollBar()->maximum(),
                 std::max(0, picture.width() - view->width()));
    QTRY_COMPARE(form_->RealSizeView->verticalScrollBar()->maximum(),
                 std::max(0, picture.height() - view->height()));
}

// Full screen moved the client area to the screen's corner, and the window came back from it
// with its caption bar above the screen; the next result opened there too. Also run with
// QT_SCALE_FACTOR=2.
void ResultWindowTest::fullScreenComesBackWhereItWas() {
    engine_->SetWidth(320);
    engine_->SetHeight(200);
    // 330 x 230 is also what the engine's 320 x 200 gives, so whichever source the size is
    // restored from, it should be unchanged and the position is the real question.
    form_->SetOuterSize(330, 230);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const QRect area = form_->screen()->availableGeometry();
    const QPoint place = area.topLeft() + QPoint(30, 20);
    form_->move(place);
    // move places the frame's corner, whereas geometry gives the client area's. Comparing frames
    // is what would reveal a window shifted by its caption bar.
    QCOMPARE(form_->frameGeometry().topLeft(), place);

    QTest::keyClick(form_->Image1, Qt::Key_F11);
    QVERIFY(form_->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(form_->Image1, Qt::Key_F11);
    QCOMPARE(form_->windowState(), Qt::WindowNoState);
    QCOMPARE(form_->frameGeometry().topLeft(), place);
    QCOMPARE(form_->OuterSize(), QSize(330, 230));

    // Hiding and showing again, with the size set in between, stands for the next result opening;
    // the place must survive that as well.
    form_->Close1->trigger();
    form_->SetOuterSize(330, 230);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->frameGeometry().topLeft(), place);
}

void ResultWindowTest::hidesInsteadOfClosing_data() {
    // The number picks a case of the switch in the test; 4, the close button, is its default.
    QTest::addColumn<int>("gesture");
    QTest::addColumn<bool>("hidden");
    QTest::addRow("Esc") << 0 << true;
    QTest::addRow("another key") << 1 << false;
    QTest::addRow("double-click") << 2 << true;
    QTest::addRow("Cerrar") << 3 << true;
    QTest::addRow("close button") << 4 << true;
}

void ResultWindowTest::hidesInsteadOfClosing() {
    QFETCH(int, gesture);
    QFETCH(bool, hidden);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // A QPointer turns null when its object is destroyed, which tells a window that was deleted on
    // closing from one merely hidden.
    QPointer<TForm2> window = form_.get();

    switch (gesture) {
    case 0:
        QTest::keyClick(form_->Image1, Qt::Key_Escape);
        break;
    case 1:
        QTest::keyClick(form_->Image1, Qt::Key_A);
        break;
    case 2:
        QTest::mouseDClick(form_->Image1, Qt::LeftButton);
        break;
    case 3:
        form_->Close1->trigger();
        break;
    default:
        form_->close();
        break;
    }
    QCOMPARE(form_->isVisible(), !hidden);
    QVERIFY(window);
    QVERIFY(form_->Image1->Picture().HasBitmap());
}

// This table also serves the DPI, cancelled-save and no-picture tests, each fetching just the
// columns it needs. A new format added here is covered by all four.
void ResultWindowTest::savesEveryFormat_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<TSaver>("save");
    QTest::addColumn<QString>("density"); // at kRunDpi
    const QString bmp = QStringLiteral("BMP files (*.BMP)|*.BMP");
    const QString jpeg = QStringLiteral("Jpeg files (*.JPG)|*.JPG");
    // SaveJpegFile takes the quality between path and size, so it has to be wrapped to fit TSaver.
    // The captions state compression and the library wants quality, its complement: 20 per cent
    // compression is quality 80.
    const auto jpegAt = [](int quality) {
        return TSaver([quality](const TBitmap& bitmap, const std::filesystem::path& path,
                                std::optional<TPhysicalSize> size) {
            SaveJpegFile(bitmap, path, quality, size);
        });
    };
    // 150 / 0.0254 = 5905.5 pixels per metre.
    const QString perMetre = QStringLiteral("5906 x 5906 per metre");
    // JFIF can state dots per inch directly, so the JPEG rows need no conversion or rounding.
    const QString perInch = QStringLiteral("150 x 150 per inch");
    QTest::addRow("BMP") << "SaveToBPMfile1"
                         << ".BMP" << bmp << TSaver(SaveBmpFile) << perMetre;
    QTest::addRow("JPEG, 20 per cent compression") << "N20Compress1"
                                                   << ".JPG" << jpeg << jpegAt(80) << perInch;
    QTest::addRow("JPEG, 40 per cent compression") << "N40Compress1"
                                                   << ".JPG" << jpeg << jpegAt(60) << perInch;
    QTest::addRow("JPEG, 60 per cent compression") << "N60Compress1"
                                                   << ".JPG" << jpeg << jpegAt(40) << perInch;
    QTest::addRow("JPEG, 80 per cent compression") << "N80Compress1"
                                                   << ".JPG" << jpeg << jpegAt(20) << perInch;
    QTest::addRow("PNG") << "SaveToPngfile1"
                         << ".PNG"
                         << "PNG files (*.PNG)|*.PNG" << TSaver(SavePngFile) << perMetre;
}

// Each save writes what the picture-file library writes for the picture at its own size, in
// the format and quality of its item, whatever the window's size, stating the run's DPI.
void ResultWindowTest::savesEveryFormat() {
    QFETCH(QString, item);
    QFETCH(QString, defaultExt);
    QFETCH(QString, filter);
    QFETCH(TSaver, save);
    QFETCH(QString, density);
    TRecordedErrors errors;
    const QString target = folder_->filePath(item + defaultExt);
    const QString expected = folder_->filePath(QStringLiteral("expected") + defaultExt);
    // The reference file is written straight through the library, without the window, so the byte
    // comparison below tests what the menu item passes on: bitmap, quality and DPI.
    save(*form_->Image1->Picture().Bitmap(), expected.toStdString(), TPhysicalSize{kRunDpi});

    QStringList seen;
    // A name left from an earlier save must be gone when the dialog opens; the runner records an
    // empty one first in seen. It reads the dialog before setting the target, or it would see its
    // own choice.
    form_->SaveDialog1->SetFileName(QStringLiteral("an earlier choice") + defaultExt);
    form_->SaveDialog1->SetRunner([&](TFileDialog& dialog) {
        seen = {dialog.FileName(), dialog.DefaultExt(), dialog.Filter()};
        dialog.SetFileName(target);
        return true;
    });
    form_->findChild<QAction*>(item)->trigger();

    QCOMPARE(errors.Messages, QStringList());
    QCOMPARE(seen, (QStringList{QString(), defaultExt, filter}));
    // Needed before the comparison, since two files that could not be read would both be empty and
    // so equal.
    QVERIFY(!Contents(target).isEmpty());
    QCOMPARE(Contents(target), Contents(expected));
    QCOMPARE(StatedDensity(Contents(target)), density);
    const TPicture saved = LoadPictureFile(target.toStdString());
    QCOMPARE(QSize(saved.Width(), saved.Height()), QSize(37, 23));
}

void ResultWindowTest::savesTheDpiOfTheRunThatMadeThePicture_data() {
    savesEveryFormat_data();
}

// From "Generar" to the file: the DPI the run was made at, although the setting has changed
// since.
void ResultWindowTest::savesTheDpiOfTheRunThatMadeThePicture() {
    QFETCH(QString, item);
    QFETCH(QString, defaultExt);
    QFETCH(QString, density);
    TShownDesktop shown;
    // A failed check returns from the test at once; the guard closes the windows on that path too.
    const auto close = qScopeGuard([&shown] { shown.Close(); });
    QVERIFY(shown.Show());
    TForm1& main = *shown.Desktop.Form1;
    main.Stereogram1.SetDepthMap(PatternPicture(40, 30));
    main.Stereogram1.SetMaskMap(PatternPicture(128, 128));
    TypeAndLeave(main.Edit6, QStringLiteral("300"));
    TypeAndLeave(main.Edit7, QStringLiteral("200"));
    TypeAndLeave(main.Edit5, QString::number(kRunDpi));
    QCOMPARE(main.Stereogram1.DPI(), kRunDpi);
    // The spy must listen before the click, or a signal sent early would be missed and the wait
    // would run out.
    QSignalSpy finished(&main, &TForm1::RunFinished);
    QTest::mouseClick(main.Button1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
    QCOMPARE(shown.Errors->Messages, QStringList());
    // The finished run brings up the result window, so the main window is made active again before
    // its field is typed in and left.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // If the save read the current setting, the files would state 80 per inch, or 3150 per metre,
    // instead of 150 and 5906.
    TypeAndLeave(main.Edit5, QStringLiteral("80"));
    QCOMPARE(main.Stereogram1.DPI(), 80);

    const QString target = folder_->filePath(QStringLiteral("result") + defaultExt);
    shown.Desktop.Form2->SaveDialog1->SetRunner([&](TFileDialog& dialog) {
        dialog.SetFileName(target);
        return true;
    });
    shown.Desktop.Form2->findChild<QAction*>(item)->trigger();
    QCOMPARE(shown.Errors->Messages, QStringList());
    QCOMPARE(StatedDensity(Contents(target)), density);
    const TPicture saved = LoadPictureFile(target.toStdString());
    QCOMPARE(QSize(saved.Width(), saved.Height()), QSize(300, 200));
}

void ResultWindowTest::cancelledSaveWritesNothing_data() {
    savesEveryFormat_data();
}

void ResultWindowTest::cancelledSaveWritesNothing() {
    QFETCH(QString, item);
    QFETCH(QString, defaultExt);
    const QString existing = folder_->filePath(QStringLiteral("existing") + defaultExt);
    {
        // The inner block closes the file, which writes its text to disk and releases it before
        // the save is tried.
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // The user typed a name, then cancelled.
    form_->SaveDialog1->SetRunner([&](TFileDialog& dialog) {
        dialog.SetFileName(existing);
        return false;
    });
    form_->findChild<QAction*>(item)->trigger();
    QCOMPARE(Contents(existing), QByteArray("keep me"));
    // Besides the old file being unchanged, no other file may appear in the folder.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"existing" + defaultExt});
}

// The dialog the user meets: a name typed without an extension gets the item's.
void ResultWindowTest::savingThroughTheRealDialog() {
    TRecordedErrors errors;
    bool chosen = false;
    // Queued before the trigger because the modal dialog blocks there until it closes; its own
    // event loop is what runs this function.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Closed also when a check fails, so that the test goes on.
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible()) dialog->reject();
        });
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Qt keeps the default suffix without its leading dot, so the item's ".BMP" reads back as
        // "BMP".
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("BMP"));
        dialog->setDirectory(folder_->path());
        dialog->selectFile(folder_->filePath(QStringLiteral("result")));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Save));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        // A failed check inside the lambda leaves just the lambda. Set last, this flag tells the
        // test outside that every step was reached.
        chosen = true;
    });
    form_->SaveToBPMfile1->trigger();

    QVERIFY(chosen);
    QCOMPARE(errors.Messages, QStringList());
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"result.BMP"});
    const TPicture saved = LoadPictureFile(folder_->filePath("result.BMP").toStdString());
    QCOMPARE(QSize(saved.Width(), saved.Height()), QSize(37, 23));
}

void ResultWindowTest::savingWithoutAPictureIsRefused_data() {
    savesEveryFormat_data();
}

// Before any run the window holds no picture: the user is told so before choosing a file.
void ResultWindowTest::savingWithoutAPictureIsRefused() {
    QFETCH(QString, item);
    TRecordedErrors errors;
    // Takes away the picture that init supplied, giving the state before a first run.
    form_->Image1->SetPicture(TPicture());
    bool asked = false;
    // The runner would accept with a usable name, so a save that wrongly got this far would show
    // up both in asked and in the folder.
    form_->SaveDialog1->SetRunner([&](TFileDialog& dialog) {
        asked = true;
        dialog.SetFileName(folder_->filePath(QStringLiteral("result")));
        return true;
    });
    form_->findChild<QAction*>(item)->trigger();
    QCOMPARE(errors.Messages, QStringList{QStringLiteral("There is no picture to save.")});
    QVERIFY(!asked);
    QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void ResultWindowTest::failedSaveIsReported() {
    TRecordedErrors errors;
    form_->show();
    // The folder "gone" is not created, so the file cannot be written. The failure must give
    // exactly one message and leave the window open with its picture.
    const QString target = folder_->filePath(QStringLiteral("gone/result.BMP"));
    form_->SaveDialog1->SetRunner([&](TFileDialog& dialog) {
        dialog.SetFileName(target);
        return true;
    });
    form_->SaveToBPMfile1->trigger();
    QCOMPARE(errors.Messages.size(), 1);
    QVERIFY(!QFile::exists(target));
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->Image1->Picture().Width(), 37);
}

void ResultWindowTest::saveFolderMustExist() {
    // An empty string means no problem. The file itself need not exist, just the folder it would
    // go into.
    QCOMPARE(TSaveDialog::FolderProblem(folder_->filePath(QStringLiteral("new.BMP"))), QString());
    QVERIFY(
        !TSaveDialog::FolderProblem(folder_->filePath(QStringLiteral("gone/new.BMP"))).isEmpty());
}

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because a Q_OBJECT class is defined in a source file here, not in a header.
QTEST_MAIN(ResultWindowTest)
#include "ResultWindowTest.moc"
