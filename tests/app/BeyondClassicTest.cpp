// What the main and result windows do beyond the classic ones: dropped files, models and texts
// made into depth pictures, the context menu's settings, the result window's keys and real-size
// view, and the dialogs' folders remembered between runs.

#include "AppTestSupport.h"
#include "testsupport/SamePixels.h"

#include "kit/CoolForm.h"
#include "kit/FileDialogs.h"
#include "kit/Fonts.h"
#include "kit/ImageBox.h"
#include "kit/WindowGeometry.h"
#include "picturefiles/PictureFiles.h"
#include "scene/ModelDepth.h"
#include "scene/ModelFile.h"
#include "scene/TextDepth.h"
#include "windows/MainWindow.h"
#include "windows/PictureWork.h"
#include "windows/ResultWindow.h"
#include "windows/SceneDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace dotforge;
using namespace dotforge::testing;

namespace {

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

std::unique_ptr<QMimeData> FilesDrag(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags the data over the window to the point and drops it there, as the window system does;
// whether the window took the drag.
bool DragAndDrop(QWidget* form, const QPoint& at, const QMimeData* data) {
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
    return drop.isAccepted();
}

} // namespace

class BeyondClassicTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drops_data();
    void drops();
    void modelFromTheDepthDialogThenTurned();
    void modelErrorsInSpanish_data();
    void modelErrorsInSpanish();
    void textBecomesTheDepthPicture();
    void contextMenu();
    void skinHintNamesTheMenu_data();
    void skinHintNamesTheMenu();
    void crossEyedAndLargeSize();
    void resultWindowKeys();
    void realSizeView();
    void dialogsRememberTheirFolder();
    void highDensityScreens();
    void previewWindowClearOfTheControls_data();
    void previewWindowClearOfTheControls();

  private:
    // Waits for the depth picture of a model or text; false when none came.
    bool WaitForDepth();

    QTemporaryDir settingsFolder_;
    TShownDesktop shown_;
    TForm1* form_ = nullptr;
};

// The user's own settings are never read or written here.
void BeyondClassicTest::initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
}

void BeyondClassicTest::init() {
    const bool active = shown_.Show();
    form_ = shown_.Desktop.Form1.get();
    QVERIFY(active);
}

void BeyondClassicTest::cleanup() {
    shown_.Close();
}

bool BeyondClassicTest::WaitForDepth() {
    QSignalSpy made(form_, &TForm1::DepthMade);
    return made.wait(kRunTimeoutMs);
}

void BeyondClassicTest::drops_data() {
    QTest::addColumn<QString>("where"); // a box's name, or "panel" for the rest of the window
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("taken");    // whether the window takes the drag at all
    QTest::addColumn<QString>("box");   // the box whose picture changes, or "" for none
    QTest::addColumn<QString>("error"); // the start of the message shown, or ""
    const QStringList torus{Sample("torus.png")};
    QTest::addRow("picture on the depth box") << "Image2" << torus << true << "Image2"
                                              << "";
    QTest::addRow("picture on the texture box") << "Image3" << torus << true << "Image3"
                                                << "";
    QTest::addRow("picture on the panel") << "panel" << torus << true << "Image2"
                                          << "";
    QTest::addRow("model on the depth box")
        << "Image2" << QStringList{Sample("pawn.stl")} << true << "Image2"
        << "";
    // The texture box's dialog offers no models: a model is a file it does not read.
    QTest::addRow("model on the texture box")
        << "Image3" << QStringList{Sample("pawn.stl")} << true << ""
        << "";
    QTest::addRow("broken picture") << "Image2" << QStringList{"{dir}/broken.png"} << true << ""
                                    << "";
    QTest::addRow("broken model") << "panel" << QStringList{"{dir}/broken.obj"} << true << ""
                                  << "No se pudo leer el modelo «broken.obj».";
    QTest::addRow("vanished file") << "Image3" << QStringList{"{dir}/gone.png"} << true << ""
                                   << "Cannot open file";
    QTest::addRow("directory") << "Image2" << QStringList{"{dir}"} << false << ""
                               << "";
    QTest::addRow("web address") << "Image2" << QStringList{"https://example.org/a.png"} << false
                                 << ""
                                 << "";
    QTest::addRow("several files")
        << "Image2" << QStringList{Sample("torus.png"), Sample("stone.png")} << false << ""
        << "";
}

// A drop loads as the box's dialog does: the same messages, the same silence, nothing changed
// when it fails.
void BeyondClassicTest::drops() {
    QFETCH(QString, where);
    QFETCH(QStringList, files);
    QFETCH(bool, taken);
    QFETCH(QString, box);
    QFETCH(QString, error);
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("broken.png")), "\x89PNG\r\n\x1a\n cut short");
    WriteFile(folder.filePath(QStringLiteral("broken.obj")), "v 0 0 0\nf 1 2 3 zz\n");
    for (QString& file : files)
        file.replace(QStringLiteral("{dir}"), folder.path());
    const QPoint at = where == QLatin1String("panel")
                          ? QPoint(300, 250)
                          : form_->findChild<TImage*>(where)->geometry().center();
    const TPicture depthBefore = PatternPicture(64, 48);
    const TPicture textureBefore = PatternPicture(32, 32);
    form_->Stereogram1.SetDepthMap(depthBefore);
    form_->Stereogram1.SetMaskMap(textureBefore);
    form_->Image2->SetPicture(depthBefore);
    form_->Image3->SetPicture(textureBefore);
    const std::unique_ptr<QMimeData> data = FilesDrag(files);

    QCOMPARE(DragAndDrop(form_, at, data.get()), taken);
    if (form_->DepthMaking->Running()) QVERIFY(WaitForDepth());

    QCOMPARE(form_->Image2->Picture().Bitmap() != depthBefore.Bitmap(), box == "Image2");
    QCOMPARE(form_->Image3->Picture().Bitmap() != textureBefore.Bitmap(), box == "Image3");
    if (error.isEmpty()) {
        QCOMPARE(shown_.Errors->Messages, QStringList());
    } else {
        QCOMPARE(shown_.Errors->Messages.size(), 1);
        QVERIFY2(shown_.Errors->Messages[0].startsWith(error),
                 qPrintable(shown_.Errors->Messages[0]));
    }
    if (!box.isEmpty()) {
        const TPicture& handed =
            box == "Image2" ? form_->Stereogram1.DepthMap() : form_->Stereogram1.MaskMap();
        QCOMPARE(handed.Bitmap(), form_->findChild<TImage*>(box)->Picture().Bitmap());
    }
}

void BeyondClassicTest::modelFromTheDepthDialogThenTurned() {
    QVERIFY(!form_->TurnModel1->isEnabled());
    form_->OpenDialog1->SetRunner([](TFileDialog& dialog) {
        dialog.SetFileName(Sample("trefoil.obj"));
        return true;
    });
    QTest::mouseClick(form_->Image2, Qt::LeftButton);
    // The window goes on while the model loads; the boxes and Generar wait for it.
    QVERIFY(form_->DepthMaking->Running());
    QVERIFY(!form_->Image2->isEnabled() && !form_->Button1->isEnabled());
    QVERIFY(form_->Edit2->isEnabled());
    QVERIFY(WaitForDepth());
    QCOMPARE(shown_.Errors->Messages, QStringList());
    QVERIFY(form_->Image2->isEnabled() && form_->Button1->isEnabled());

    // At the engine's size, with the default camera.
    const scene::TModel model = scene::LoadModelFile(Sample("trefoil.obj").toStdString());
    const TBitmap straight = scene::ModelDepthPicture(model, 640, 480, {}, {});
    QVERIFY(SamePixels(straight, *form_->Image2->Picture().Bitmap()));
    QCOMPARE(form_->Stereogram1.DepthMap().Bitmap(), form_->Image2->Picture().Bitmap());
    QVERIFY(form_->TurnModel1->isEnabled());

    form_->DialogRunner = [](QDialog& dialog) {
        auto* turn = qobject_cast<TTurnDialog*>(&dialog);
        if (!turn) return false;
        turn->YawBox->setValue(90);
        turn->RollBox->setValue(-30);
        return true;
    };
    form_->TurnModel1->trigger();
    QVERIFY(WaitForDepth());
    scene::TModelView turned;
    turned.yaw = 90;
    turned.roll = -30;
    QVERIFY(SamePixels(scene::ModelDepthPicture(model, 640, 480, turned, {}),
                       *form_->Image2->Picture().Bitmap()));
    QCOMPARE(form_->ModelView().yaw, 90.0);

    // A picture in its place leaves no model to turn.
    form_->DropFile(*form_->Image2, Sample("torus.png"));
    QVERIFY(!form_->TurnModel1->isEnabled());
}

void BeyondClassicTest::modelErrorsInSpanish_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    QFile glb(Sample("trefoil.glb"));
    QVERIFY(glb.open(QIODevice::ReadOnly));
    const QByteArray model = glb.readAll();
    QFile png(Sample("torus.png"));
    QVERIFY(png.open(QIODevice::ReadOnly));
    QTest::addRow("cut short") << "trefoil.glb" << model.left(model.size() / 2)
                               << "El archivo está incompleto: se corta antes de terminar, como si "
                                  "la descarga o la copia no hubiera acabado.";
    QTest::addRow("another kind")
        << "torus.glb" << png.read(200)
        << "El contenido del archivo no es de ningún tipo de modelo conocido, aunque su nombre "
           "termine en .glb.";
    QTest::addRow("damaged") << "noise.stl" << QByteArray(200, '\xAB')
                             << "El archivo parece dañado: su contenido no forma un modelo STL "
                                "válido.";
    QTest::addRow("empty") << "empty.obj" << QByteArray() << "El archivo está vacío.";
}

// The window showed the model library's English ("No suitable reader found for the file format")
// for a cut-short file and a file of another kind alike.
void BeyondClassicTest::modelErrorsInSpanish() {
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    WriteFile(path, contents);
    const TBitmap* before = form_->Image2->Picture().Bitmap();
    form_->DropFile(*form_->Image2, path);
    QVERIFY(WaitForDepth());
    QCOMPARE(shown_.Errors->Messages.size(), 1);
    const QStringList lines = shown_.Errors->Messages.front().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("No se pudo leer el modelo «%1».").arg(name));
    QCOMPARE(lines[1], reason);
    QCOMPARE(lines[2], QString());
    // The reader's own words follow, for whoever wants the detail.
    QVERIFY2(lines[3].startsWith(QStringLiteral("Detalle: cannot read model ") + path),
             qPrintable(lines[3]));
    QCOMPARE(form_->Image2->Picture().Bitmap(), before);
}

void BeyondClassicTest::textBecomesTheDepthPicture() {
    form_->DialogRunner = [](QDialog& dialog) {
        auto* text = qobject_cast<TTextDialog*>(&dialog);
        if (!text) return false;
        text->TextEdit->setPlainText(QStringLiteral("Hola\n3D"));
        text->RoundButton->setChecked(true);
        return true;
    };
    form_->Text3D1->trigger();
    QVERIFY(WaitForDepth());
    QCOMPARE(shown_.Errors->Messages, QStringList());
    scene::TTextStyle style;
    style.profile = scene::TTextProfile::Round;
    style.fontPattern = scene::kDefaultFontPattern;
    const scene::TTextDepth expected = scene::TextDepthPicture("Hola\n3D", 640, 480, style);
    QVERIFY(SamePixels(expected.picture, *form_->Image2->Picture().Bitmap()));
    QCOMPARE(form_->Stereogram1.DepthMap().Bitmap(), form_->Image2->Picture().Bitmap());
    QVERIFY(!form_->TurnModel1->isEnabled());

    // The dialog opens with the last text.
    form_->DialogRunner = [](QDialog& dialog) {
        auto* text = qobject_cast<TTextDialog*>(&dialog);
        if (!text || text->TextEdit->toPlainText() != QStringLiteral("Hola\n3D")) return false;
        return true;
    };
    const TBitmap* before = form_->Image2->Picture().Bitmap();
    form_->Text3D1->trigger();
    QVERIFY(WaitForDepth());
    QVERIFY(form_->Image2->Picture().Bitmap() != before);
}

void BeyondClassicTest::contextMenu() {
    QCOMPARE(Captions(form_->PopupMenu1),
             (QStringList{"Texto 3D...", "Girar modelo...", "Animación...", "Geometría...", "-",
                          "Guías de convergencia", "Vista cruzada", "Tamaño grande", "-",
                          "Vista previa automática"}));
    for (QAction* item :
         {form_->Guides1, form_->CrossEyed1, form_->LargeSize1, form_->LivePreview1}) {
        QVERIFY(item->isCheckable());
        QVERIFY2(!item->isChecked(), qPrintable(item->text()));
    }
    // The right button on the skin opens it; the controls around stay as they were.
    const QPoint onSkin(120, 140);
    QContextMenuEvent request(QContextMenuEvent::Mouse, onSkin, form_->mapToGlobal(onSkin));
    QApplication::sendEvent(form_->CoolForm1, &request);
    QTRY_VERIFY(form_->PopupMenu1->isVisible());
    form_->PopupMenu1->hide();
    QCOMPARE(form_->Edit2->text(), QStringLiteral("14"));

    // A run started with Generar holds the settings and the depth box, as the controls do.
    form_->DropFile(*form_->Image2, Sample("torus.png"));
    form_->DropFile(*form_->Image3, Sample("stone.png"));
    QSignalSpy finished(form_, &TForm1::RunFinished);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    for (QAction* item : {form_->Text3D1, form_->CrossEyed1, form_->LargeSize1, form_->Guides1})
        QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
    form_->CrossEyed1->trigger();
    QVERIFY(!form_->Stereogram1.CrossEyed());
    QVERIFY(finished.wait(kRunTimeoutMs));
    for (QAction* item : {form_->Text3D1, form_->CrossEyed1, form_->LargeSize1, form_->Guides1})
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    QVERIFY(!form_->TurnModel1->isEnabled());
}

void BeyondClassicTest::skinHintNamesTheMenu_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    const QString menu = QStringLiteral("Haz clic con el botón derecho para ver más opciones");
    QTest::addRow("the skin") << "CoolForm1" << menu;
    QTest::addRow("a label on it") << "Label2" << menu;
    QTest::addRow("a group") << "RadioGroup2" << menu;
    // The controls with a hint of their own keep it; an edit field's right button opens the
    // field's own menu.
    QTest::addRow("the depth box") << "Image2"
                                   << "Haz click para cargar imagen 3d";
    QTest::addRow("Generar") << "Button1"
                             << "Generar Estereograma";
    QTest::addRow("an edit field") << "Edit2" << QString();
}

// Nothing else told a user that the skin has a context menu.
void BeyondClassicTest::skinHintNamesTheMenu() {
    QFETCH(QString, control);
    QFETCH(QString, hint);
    auto* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget);
    QToolTip::hideText();
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QHelpEvent request(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), hint);
    QToolTip::hideText();
}

void BeyondClassicTest::crossEyedAndLargeSize() {
    TStereogram& engine = form_->Stereogram1;
    form_->CrossEyed1->trigger();
    QVERIFY(engine.CrossEyed());
    form_->CrossEyed1->trigger();
    QVERIFY(!engine.CrossEyed());

    TypeAndLeave(form_->Edit6, QStringLiteral("2000"));
    TypeAndLeave(form_->Edit7, QStringLiteral("1500"));
    QCOMPARE(QSize(engine.Width(), engine.Height()), QSize(1024, 800));
    form_->LargeSize1->trigger();
    QCOMPARE(engine.SizeLimit(), TSizeLimit::slLarge);
    QCOMPARE(QSize(engine.Width(), engine.Height()), QSize(2000, 1500));
    form_->LargeSize1->trigger();
    QCOMPARE(QSize(engine.Width(), engine.Height()), QSize(1024, 800));
    QCOMPARE(form_->Edit6->text(), QStringLiteral("2000"));
}

void BeyondClassicTest::resultWindowKeys() {
    TForm2* result = shown_.Desktop.Form2.get();
    result->SetResult(PatternPicture(37, 23), 72);
    result->show();
    QVERIFY(QTest::qWaitForWindowActive(result));

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(result->Image1, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             ToQImage(*result->Image1->Picture().Bitmap()).convertToFormat(QImage::Format_RGB32));

    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("ctrl-s.png"));
    QString filter;
    result->SaveDialog1->SetRunner([&](TFileDialog& dialog) {
        filter = dialog.Filter();
        dialog.SetFileName(saved);
        return true;
    });
    QTest::keyClick(result->Image1, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(filter, QStringLiteral("PNG files (*.PNG)|*.PNG"));
    QVERIFY(SamePixels(result->Image1->Picture(), LoadPictureFile(saved.toStdString())));

    QTest::keyClick(result->Image1, Qt::Key_F11);
    QVERIFY(result->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(result->Image1, Qt::Key_F11);
    QCOMPARE(result->windowState(), Qt::WindowNoState);
    QVERIFY(result->isVisible());
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

void BeyondClassicTest::realSizeView() {
    TForm2* result = shown_.Desktop.Form2.get();
    result->SetResult(PatternPicture(900, 700), 72);
    result->show();
    QVERIFY(QTest::qWaitForWindowExposed(result));
    QVERIFY(result->Image1->Stretch());

    result->RealSize1->trigger();
    QVERIFY(result->RealSize1->isChecked());
    QCOMPARE(result->RealSizeView->widget(), result->Image1);
    QVERIFY(!result->Image1->Stretch());
    QCOMPARE(result->Image1->size(), QSize(900, 700));
    QCOMPARE(result->RealSizeView->geometry(), result->rect());
    // A new result keeps the view, at its own size.
    result->SetResult(PatternPicture(300, 200), 72);
    QCOMPARE(result->Image1->size(), QSize(300, 200));

    result->RealSize1->trigger();
    QVERIFY(!result->RealSize1->isChecked());
    QCOMPARE(result->Image1->parentWidget(), result);
    QVERIFY(result->Image1->Stretch());
    QCOMPARE(result->Image1->geometry(), result->rect());
    QVERIFY(!result->RealSizeView->isVisible());
}

// Only the folder of the chosen file is kept, under the dialog's key; a folder gone since is no
// place to open in.
void BeyondClassicTest::dialogsRememberTheirFolder() {
    QSettings().clear();
    QSettings(QStringLiteral("Dotforge"), QStringLiteral("dotforge")).clear();
    QTemporaryDir chosen;
    const QString start = QStringLiteral(DOTFORGE_SAMPLES_DIR);
    {
        TOpenPictureDialog dialog;
        dialog.SetInitialDir(start);
        dialog.SetFolderMemoryKey(QStringLiteral("OpenFolder"));
        QCOMPARE(dialog.StartFolder(), start);
        dialog.SetRunner([&](TFileDialog& run) {
            run.SetFileName(chosen.filePath(QStringLiteral("a.png")));
            return true;
        });
        QVERIFY(dialog.Execute(nullptr));
    }
    const QSettings stored(QStringLiteral("Dotforge"), QStringLiteral("dotforge"));
    QCOMPARE(stored.allKeys(), QStringList{QStringLiteral("OpenFolder")});

    // The next run of the program.
    TOpenPictureDialog again;
    again.SetInitialDir(start);
    again.SetFolderMemoryKey(QStringLiteral("OpenFolder"));
    QCOMPARE(again.StartFolder(), QDir(chosen.path()).absolutePath());
    TSaveDialog save;
    save.SetFolderMemoryKey(QStringLiteral("SaveFolder"));
    QCOMPARE(save.StartFolder(), QString());

    // The windows' own dialogs use the keys.
    const QString chosenFolder = QDir(chosen.path()).absolutePath();
    QCOMPARE(form_->OpenDialog1->StartFolder(), chosenFolder);
    QSettings(QStringLiteral("Dotforge"), QStringLiteral("dotforge"))
        .setValue(QStringLiteral("SaveFolder"), chosenFolder);
    QCOMPARE(form_->SaveDialog1->StartFolder(), chosenFolder);
    QCOMPARE(shown_.Desktop.Form2->SaveDialog1->StartFolder(), chosenFolder);

    chosen.remove();
    QCOMPARE(again.StartFolder(), start);
}

// The bitmap font has glyphs of one size only: at another scale a scalable font stands in, and
// the skin comes from a picture drawn at twice the size whose shape is the window's, pixel for
// pixel. Also run with QT_SCALE_FACTOR=2, where the window itself is checked.
void BeyondClassicTest::highDensityScreens() {
    QCOMPARE(QFontInfo(SansSerifFontAt(1, 11)).family(), QStringLiteral("MS Sans Serif"));
    for (const double ratio : {1.5, 2.0, 3.0}) {
        const QFontInfo scaled(SansSerifFontAt(ratio, 11, true));
        QVERIFY2(QFontDatabase::isScalable(scaled.family()), qPrintable(scaled.family()));
        QVERIFY(scaled.bold());
    }

    const QImage& skin = form_->CoolForm1->Picture();
    const QImage& sharp = form_->CoolForm1->DoubleSizePicture();
    QCOMPARE(sharp.size(), skin.size() * 2);
    const QRegion shape = form_->mask();
    const QRgb grey = sharp.pixel(0, 0);
    int mismatches = 0;
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            mismatches += shape.contains(QPoint(x / 2, y / 2)) != (sharp.pixel(x, y) != grey);
    QCOMPARE(mismatches, 0);

    if (qApp->devicePixelRatio() == 1) return;
    QVERIFY(QFontDatabase::isScalable(QFontInfo(form_->Label2->font()).family()));
    const QImage shown = form_->grab().toImage();
    QCOMPARE(shown.size(), form_->size() * qApp->devicePixelRatio());
}

void BeyondClassicTest::previewWindowClearOfTheControls_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QList<QRect>>("controls"); // in the main window's own coordinates
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1920, 1080);
    const QList<QRect> everywhere{QRect(0, 0, 655, 469)};
    const QSize large(650, 510);
    QTest::addRow("room on the right")
        << QRect(100, 100, 655, 469) << everywhere << large << screen << QPoint(755, 100);
    QTest::addRow("room on the left")
        << QRect(1200, 100, 655, 469) << everywhere << large << screen << QPoint(550, 100);
    QTest::addRow("room below only") << QRect(400, 0, 655, 469) << everywhere << large
                                     << QRect(0, 0, 1400, 1000) << QPoint(400, 469);
    // No room beside the window on a 1600 x 1000 screen: over its empty lower left part, covering
    // as little of it as can be.
    QTest::addRow("over the empty part")
        << QRect(472, 265, 655, 469)
        << QList<QRect>{QRect(0, 0, 655, 250), QRect(450, 250, 205, 219)} << QSize(500, 400)
        << QRect(0, 0, 1600, 1000) << QPoint(0, 600);
    // Nowhere clear: on the screen, over as little of the controls as can be.
    QTest::addRow("no room") << QRect(632, 305, 655, 469) << everywhere << large << screen
                             << QPoint(1270, 570);
}

// The preview's result window covered the texture box and the distance fields it follows.
void BeyondClassicTest::previewWindowClearOfTheControls() {
    QFETCH(QRect, main);
    QFETCH(QList<QRect>, controls);
    QFETCH(QSize, preview);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    std::vector<QRect> frames;
    for (const QRect& control : controls)
        frames.push_back(control.translated(main.topLeft()));
    QCOMPARE(ClearOfControls(QRect(QPoint(0, 0), preview), main, frames, screen), expected);
}

QTEST_MAIN(BeyondClassicTest)
#include "BeyondClassicTest.moc"
