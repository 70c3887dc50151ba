// The result window: its menu, views, hiding, and saving in every format.

#include "AppTestSupport.h"

#include "engine/Stereogram.h"
#include "kit/FileDialogs.h"
#include "kit/ImageBox.h"
#include "picturefiles/PictureFiles.h"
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
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace dotforge;
using namespace dotforge::testing;

using TSaver =
    std::function<void(const TBitmap&, const std::filesystem::path&, std::optional<TPhysicalSize>)>;
Q_DECLARE_METATYPE(TSaver)

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return captions;
}

} // namespace

class ResultWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void menuItems();
    void fullscreenThenWindowed();
    void hidesInsteadOfClosing_data();
    void hidesInsteadOfClosing();
    void savesEveryFormat_data();
    void savesEveryFormat();
    void cancelledSaveWritesNothing_data();
    void cancelledSaveWritesNothing();
    void savingThroughTheRealDialog();
    void savingWithoutAPictureIsRefused_data();
    void savingWithoutAPictureIsRefused();
    void failedSaveIsReported();
    void saveFolderMustExist();

  private:
    std::unique_ptr<TStereogram> engine_;
    std::unique_ptr<TForm2> form_;
    std::unique_ptr<QTemporaryDir> folder_;
};

void ResultWindowTest::init() {
    engine_ = std::make_unique<TStereogram>();
    form_ = std::make_unique<TForm2>(*engine_);
    form_->Image1->SetPicture(PatternPicture(37, 23));
    folder_ = std::make_unique<QTemporaryDir>();
}

void ResultWindowTest::cleanup() {
    form_.reset();
    engine_.reset();
    folder_.reset();
}

void ResultWindowTest::menuItems() {
    QCOMPARE(Captions(form_->PopupMenu1),
             (QStringList{"Fullscreen", "En Ventana", "Cerrar", "-", "Guardar como BMP",
                          "Guardar Como Jpg", "Guardar como PNG"}));
    QMenu* jpegMenu = form_->SaveToJpegfile1->menu();
    QVERIFY(jpegMenu);
    QCOMPARE(Captions(jpegMenu), (QStringList{"20% Compresion", "40% Compresion ", "60% Compresion",
                                              "80% Compresion"}));
    QStringList names;
    for (const QAction* item : form_->PopupMenu1->actions() + jpegMenu->actions())
        names.append(item->objectName());
    QCOMPARE(names, (QStringList{"Fullscreen1", "ventana1", "Close1", "N1", "SaveToBPMfile1",
                                 "SaveToJpegfile1", "SaveToPngfile1", "N20Compress1",
                                 "N40Compress1", "N60Compress1", "N80Compress1"}));
    QCOMPARE(form_->Image1->contextMenuPolicy(), Qt::CustomContextMenu);
}

void ResultWindowTest::fullscreenThenWindowed() {
    QCOMPARE(form_->OuterSize(), QSize(610, 426));
    engine_->SetWidth(320);
    engine_->SetHeight(200);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

    form_->Fullscreen1->trigger();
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
    QCOMPARE(form_->OuterSize(), QSize(310, 230));
    QCOMPARE(form_->Image1->geometry(), form_->rect());
}

void ResultWindowTest::hidesInsteadOfClosing_data() {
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

void ResultWindowTest::savesEveryFormat_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<TSaver>("save");
    const QString bmp = QStringLiteral("BMP files (*.BMP)|*.BMP");
    const QString jpeg = QStringLiteral("Jpeg files (*.JPG)|*.JPG");
    const auto jpegAt = [](int quality) {
        return TSaver([quality](const TBitmap& bitmap, const std::filesystem::path& path,
                                std::optional<TPhysicalSize> size) {
            SaveJpegFile(bitmap, path, quality, size);
        });
    };
    QTest::addRow("BMP") << "SaveToBPMfile1"
                         << ".BMP" << bmp << TSaver(SaveBmpFile);
    QTest::addRow("JPEG, 20 per cent compression") << "N20Compress1"
                                                   << ".JPG" << jpeg << jpegAt(80);
    QTest::addRow("JPEG, 40 per cent compression") << "N40Compress1"
                                                   << ".JPG" << jpeg << jpegAt(60);
    QTest::addRow("JPEG, 60 per cent compression") << "N60Compress1"
                                                   << ".JPG" << jpeg << jpegAt(40);
    QTest::addRow("JPEG, 80 per cent compression") << "N80Compress1"
                                                   << ".JPG" << jpeg << jpegAt(20);
    QTest::addRow("PNG") << "SaveToPngfile1"
                         << ".PNG"
                         << "PNG files (*.PNG)|*.PNG" << TSaver(SavePngFile);
}

// Each save writes what the picture-file library writes for the picture at its own size, in
// the format and quality of its item, whatever the window's size.
void ResultWindowTest::savesEveryFormat() {
    QFETCH(QString, item);
    QFETCH(QString, defaultExt);
    QFETCH(QString, filter);
    QFETCH(TSaver, save);
    TRecordedErrors errors;
    const QString target = folder_->filePath(item + defaultExt);
    const QString expected = folder_->filePath(QStringLiteral("expected") + defaultExt);
    save(*form_->Image1->Picture().Bitmap(), expected.toStdString(), std::nullopt);

    QStringList seen;
    form_->SaveDialog1->SetFileName(QStringLiteral("an earlier choice") + defaultExt);
    form_->SaveDialog1->SetRunner([&](TFileDialog& dialog) {
        seen = {dialog.FileName(), dialog.DefaultExt(), dialog.Filter()};
        dialog.SetFileName(target);
        return true;
    });
    form_->findChild<QAction*>(item)->trigger();

    QCOMPARE(errors.Messages, QStringList());
    QCOMPARE(seen, (QStringList{QString(), defaultExt, filter}));
    QVERIFY(!Contents(target).isEmpty());
    QCOMPARE(Contents(target), Contents(expected));
    const TPicture saved = LoadPictureFile(target.toStdString());
    QCOMPARE(QSize(saved.Width(), saved.Height()), QSize(37, 23));
}

void ResultWindowTest::cancelledSaveWritesNothing_data() {
    savesEveryFormat_data();
}

void ResultWindowTest::cancelledSaveWritesNothing() {
    QFETCH(QString, item);
    QFETCH(QString, defaultExt);
    const QString existing = folder_->filePath(QStringLiteral("existing") + defaultExt);
    {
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
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"existing" + defaultExt});
}

// The dialog the user meets: a name typed without an extension gets the item's.
void ResultWindowTest::savingThroughTheRealDialog() {
    TRecordedErrors errors;
    bool chosen = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Closed also when a check fails, so that the test goes on.
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible()) dialog->reject();
        });
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("BMP"));
        dialog->setDirectory(folder_->path());
        dialog->selectFile(folder_->filePath(QStringLiteral("result")));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Save));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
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
    form_->Image1->SetPicture(TPicture());
    bool asked = false;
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
    QCOMPARE(TSaveDialog::FolderProblem(folder_->filePath(QStringLiteral("new.BMP"))), QString());
    QVERIFY(
        !TSaveDialog::FolderProblem(folder_->filePath(QStringLiteral("gone/new.BMP"))).isEmpty());
}

QTEST_MAIN(ResultWindowTest)
#include "ResultWindowTest.moc"
