// The main window's pictures and runs: loading through the open-picture dialog, "Generar", the
// gauge, and the result window, driven through the real widgets.

#include "AppTestSupport.h"
#include "testsupport/SamePixels.h"

#include "kit/Controls.h"
#include "kit/FileDialogs.h"
#include "kit/Gauge.h"
#include "kit/ImageBox.h"
#include "kit/RadioGroup.h"
#include "windows/GenerationRun.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"
#include "windows/SamplesFolder.h"
#include "windows/StartUp.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace dotforge;
using namespace dotforge::testing;

namespace {

// The dialog "chooses" the file; an empty name cancels it.
void ChooseInDialog(TOpenPictureDialog* dialog, const QString& fileName) {
    dialog->SetRunner([fileName](TFileDialog& run) {
        if (fileName.isEmpty()) return false;
        run.SetFileName(fileName);
        return true;
    });
}

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The dialog's file-system model lists folders on a thread of its own, which a sanitizer build on
// a busy machine can hold up far beyond QTRY's default of 5 s.
constexpr int kFileModelTimeoutMs = 20000;

QStringList ListedFiles(QFileSystemModel* model, const QString& folder) {
    QStringList names;
    const QModelIndex root = model->index(folder);
    for (int row = 0; row < model->rowCount(root); ++row)
        names.append(model->index(row, 0, root).data().toString());
    names.sort();
    return names;
}

bool Previewed(const QFileDialog* dialog) {
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->pixmap().isNull()) return true;
    return false;
}

// Builds the dialog the component would run, without running it.
class TUnrunOpenDialog : public TOpenPictureDialog {
  public:
    using TOpenPictureDialog::CreateDialog;
};

} // namespace

class MainWindowRunTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void loadingAPicture_data();
    void loadingAPicture();
    void openDialogShowsPicturesInAnyCase();
    void openDialogPreview_data();
    void openDialogPreview();
    void generarRefused_data();
    void generarRefused();
    void gaugeMovesInStepsOfMoreThan3_data();
    void gaugeMovesInStepsOfMoreThan3();
    void fullRunFromSampleFiles();
    void closingStopsGenerar_data();
    void closingStopsGenerar();

  private:
    QList<QWidget*> LockedControls() const;

    TShownDesktop shown_;
    TForm1* form_ = nullptr;
};

void MainWindowRunTest::init() {
    const bool active = shown_.Show();
    form_ = shown_.Desktop.Form1.get();
    QVERIFY(active);
}

void MainWindowRunTest::cleanup() {
    shown_.Close();
}

QList<QWidget*> MainWindowRunTest::LockedControls() const {
    return {form_->RadioGroup1, form_->RadioGroup2, form_->RadioGroup3, form_->RadioGroup4,
            form_->TrackBar1,   form_->Edit1,       form_->Edit2,       form_->Edit3,
            form_->Edit4,       form_->Edit5,       form_->Edit6,       form_->Edit7,
            form_->Image2,      form_->Image3,      form_->Button1};
}

void MainWindowRunTest::loadingAPicture_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("loaded"); // "file", or "before" when the box keeps its picture
    QTest::addColumn<QString>("error");  // the start of the message shown
    QTest::addRow("depth sample") << "Image2" << Sample("torus.png") << "file"
                                  << "";
    QTest::addRow("texture sample") << "Image3" << Sample("stone.png") << "file"
                                    << "";
    QTest::addRow("cancelled") << "Image2"
                               << ""
                               << "before"
                               << "";
    QTest::addRow("unknown extension") << "Image3"
                                       << "{dir}/notes.txt"
                                       << "before"
                                       << "";
    QTest::addRow("not a picture") << "Image2"
                                   << "{dir}/notes.png"
                                   << "before"
                                   << "";
    QTest::addRow("missing file") << "Image2"
                                  << "{dir}/missing.png"
                                  << "before"
                                  << "Cannot open file";
    // Guards against an empty file emptying the box: it holds no picture to show.
    QTest::addRow("empty bmp") << "Image2"
                               << "{dir}/empty.bmp"
                               << "before"
                               << "";
    QTest::addRow("empty bmp as texture") << "Image3"
                                          << "{dir}/empty.bmp"
                                          << "before"
                                          << "";
}

void MainWindowRunTest::loadingAPicture() {
    QFETCH(QString, box);
    QFETCH(QString, file);
    QFETCH(QString, loaded);
    QFETCH(QString, error);
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("notes.txt")), "not a picture");
    WriteFile(folder.filePath(QStringLiteral("notes.png")), "not a picture");
    WriteFile(folder.filePath(QStringLiteral("empty.bmp")), "");
    file.replace(QStringLiteral("{dir}"), folder.path());
    auto* image = form_->findChild<TImage*>(box);
    const bool depth = image == form_->Image2;
    // A picture in the box that the engine has not seen yet, wider and taller than the output.
    const TPicture before = PatternPicture(900, 500);
    image->SetPicture(before);
    form_->Edit2->setText(QStringLiteral("junk"));
    ChooseInDialog(form_->OpenDialog1, file);

    QTest::mouseClick(image, Qt::LeftButton);
    const TStereogram& engine = form_->Stereogram1;
    const TPicture& handedOver = depth ? engine.DepthMap() : engine.MaskMap();
    if (!error.isEmpty()) {
        // The engine is not given the box's picture and the settings are not shown again.
        QCOMPARE(shown_.Errors->Messages.size(), 1);
        QVERIFY2(shown_.Errors->Messages[0].startsWith(error),
                 qPrintable(shown_.Errors->Messages[0]));
        QVERIFY(!handedOver.HasBitmap());
        QCOMPARE(form_->Edit2->text(), QStringLiteral("junk"));
        return;
    }
    QCOMPARE(shown_.Errors->Messages, QStringList());
    if (loaded == QLatin1String("before"))
        QCOMPARE(image->Picture().Bitmap(), before.Bitmap());
    else
        QCOMPARE(QSize(image->Picture().Width(), image->Picture().Height()),
                 depth ? QSize(640, 480) : QSize(90, 90));
    QCOMPARE(handedOver.Bitmap(), image->Picture().Bitmap());
    QCOMPARE(form_->Edit2->text(), QStringLiteral("14"));
    if (depth && loaded == QLatin1String("before")) {
        // The output grows to hold the depth picture; the fields keep what the user typed.
        QCOMPARE(QSize(engine.Width(), engine.Height()), QSize(900, 500));
        QCOMPARE(form_->Edit6->text(), QStringLiteral("640"));
        QCOMPARE(form_->Edit7->text(), QStringLiteral("480"));
    }
}

// Guards against a case-sensitive filter hiding "photo.jpg" behind "*.JPG".
void MainWindowRunTest::openDialogShowsPicturesInAnyCase() {
    QTemporaryDir folder;
    for (const char* name : {"a.bmp", "B.BMP", "c.Jpg", "d.jpeg", "e.PNG", "f.txt"})
        WriteFile(folder.filePath(QString::fromLatin1(name)), "x");
    QString startFolder;
    QStringList filters;
    QString selectedFilter;
    QStringList allPictures;
    QStringList classic;
    bool previewShown = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Closed also when a check fails, so that the test goes on.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        startFolder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        dialog->setDirectory(folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(ListedFiles(model, folder.path()).size(), 5, kFileModelTimeoutMs);
        allPictures = ListedFiles(model, folder.path());
        dialog->selectNameFilter(filters.value(0));
        QTRY_COMPARE_WITH_TIMEOUT(ListedFiles(model, folder.path()).size(), 3, kFileModelTimeoutMs);
        classic = ListedFiles(model, folder.path());
        dialog->setDirectory(SamplesFolder());
        dialog->selectNameFilter(filters.value(1));
        QTRY_VERIFY_WITH_TIMEOUT(
            ListedFiles(model, SamplesFolder()).contains(QStringLiteral("stone.png")),
            kFileModelTimeoutMs);
        // As a click on the file in the list does.
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list && list->model() == model);
        list->setCurrentIndex(model->index(Sample("stone.png")));
        QVERIFY(Previewed(dialog));
        previewShown = true;
    });
    QTest::mouseClick(form_->Image2, Qt::LeftButton);

    QCOMPARE(startFolder, QDir(SamplesFolder()).absolutePath());
    QCOMPARE(filters, (QStringList{QStringLiteral("Image files (*.BMP,*.JPG) (*.BMP *.JPG)"),
                                   QStringLiteral("All pictures (*.BMP,*.JPG,*.JPEG,*.PNG) "
                                                  "(*.BMP *.JPG *.JPEG *.PNG)"),
                                   QStringLiteral("Modelos 3D (*.OBJ,*.STL,*.PLY,*.GLTF,*.GLB,"
                                                  "*.OFF,*.3MF,*.DAE) (*.OBJ *.STL *.PLY "
                                                  "*.GLTF *.GLB *.OFF *.3MF *.DAE)")}));
    QCOMPARE(selectedFilter, QStringLiteral("All pictures (*.BMP,*.JPG,*.JPEG,*.PNG)"));
    QCOMPARE(allPictures, (QStringList{"B.BMP", "a.bmp", "c.Jpg", "d.jpeg", "e.PNG"}));
    QCOMPARE(classic, (QStringList{"B.BMP", "a.bmp", "c.Jpg"}));
    QVERIFY(previewShown);
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

void MainWindowRunTest::openDialogPreview_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("paddedTo"); // the sample padded with zeros to this size; 0: as it is
    QTest::addColumn<bool>("shown");
    constexpr qint64 kLimit = qint64{64} << 20;
    QTest::addRow("a sample") << Sample("stone.png") << qint64{0} << true;
    QTest::addRow("not a picture") << "{dir}/notes.png" << qint64{0} << false;
    QTest::addRow("a folder") << "{dir}" << qint64{0} << false;
    QTest::addRow("a picture of 64 MiB") << "{dir}/big.png" << kLimit << true;
    QTest::addRow("a picture beyond 64 MiB") << "{dir}/big.png" << kLimit + 1 << false;
}

void MainWindowRunTest::openDialogPreview() {
    QFETCH(QString, file);
    QFETCH(qint64, paddedTo);
    QFETCH(bool, shown);
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("notes.png")), "not a picture");
    WriteFile(folder.filePath(QStringLiteral("empty.bmp")), "");
    file.replace(QStringLiteral("{dir}"), folder.path());
    if (paddedTo != 0) {
        QVERIFY(QFile::copy(Sample("stone.png"), file));
        QFile padded(file);
        QVERIFY(padded.resize(paddedTo));
    }
    TUnrunOpenDialog component;
    const std::unique_ptr<QFileDialog> dialog = component.CreateDialog(nullptr);
    auto* preview = dialog->findChild<QLabel*>(QStringLiteral("preview"));
    QVERIFY(preview);

    emit dialog->currentChanged(file);
    QCOMPARE(!preview->pixmap().isNull(), shown);
    if (!shown) return;
    // Guards against decoding the file again when the selection reports it after the cursor.
    const qint64 decoded = preview->pixmap().cacheKey();
    emit dialog->currentChanged(file);
    QCOMPARE(preview->pixmap().cacheKey(), decoded);
}

void MainWindowRunTest::generarRefused_data() {
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("message");
    QTest::addRow("no depth picture") << ""
                                      << "DepthMap is empty";
    // Right after start-up the kind is "Texturado", which needs a texture.
    QTest::addRow("only a depth picture") << Sample("pyramid.png") << "MaskMap is empty";
}

void MainWindowRunTest::generarRefused() {
    QFETCH(QString, depth);
    QFETCH(QString, message);
    if (!depth.isEmpty()) {
        ChooseInDialog(form_->OpenDialog1, depth);
        QTest::mouseClick(form_->Image2, Qt::LeftButton);
    }
    form_->Gauge1->SetProgress(50);
    const QSize resultSize = shown_.Desktop.Form2->OuterSize();
    QSignalSpy finished(form_, &TForm1::RunFinished);

    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages, QStringList{message});
    QCOMPARE(form_->Gauge1->Progress(), 0);
    QVERIFY(!shown_.Desktop.Form2->isVisible());
    QCOMPARE(shown_.Desktop.Form2->OuterSize(), resultSize);
    QVERIFY(!shown_.Desktop.Form2->Image1->Picture().HasBitmap());
    for (const QWidget* control : LockedControls())
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
}

void MainWindowRunTest::gaugeMovesInStepsOfMoreThan3_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("shown");
    QList<int> everyFourth;
    for (int value = 0; value <= 100; value += 4)
        everyFourth.append(value);
    QTest::addRow("from 0") << 0 << everyFourth;
    QTest::addRow("from 96: only the end moves it") << 96 << QList<int>{96, 100};
    QTest::addRow("from 97: the end is too close") << 97 << QList<int>{97};
}

void MainWindowRunTest::gaugeMovesInStepsOfMoreThan3() {
    QFETCH(int, start);
    QFETCH(QList<int>, shown);
    form_->Stereogram1.SetDepthMap(PatternPicture(32, 32));
    form_->Edit6->setText(QStringLiteral("120"));
    form_->Edit7->setText(QStringLiteral("100")); // one percent a row
    ClickItem(form_->RadioGroup1, 0);             // fast random dots; reads the fields
    QCOMPARE(QSize(form_->Stereogram1.Width(), form_->Stereogram1.Height()), QSize(120, 100));
    QList<int> progress;
    QList<int> seen;
    QSignalSpy finished(form_, &TForm1::RunFinished);
    // Connected after the window, so it sees the gauge as the window has just left it.
    connect(form_->Generation, &TGenerationRun::ProgressChanged, &finished, [&](int percent) {
        progress.append(percent);
        if (seen.last() != form_->Gauge1->Progress()) seen.append(form_->Gauge1->Progress());
    });

    form_->Button1->click();
    // Before the window's thread has taken any report of the run.
    form_->Gauge1->SetProgress(start);
    seen.append(form_->Gauge1->Progress());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages, QStringList());
    // Every change once, none repeated.
    QCOMPARE(progress.size(), 101);
    QCOMPARE(progress.mid(96), (QList<int>{96, 97, 98, 99, 100}));
    QCOMPARE(seen, shown);
}

void MainWindowRunTest::fullRunFromSampleFiles() {
    ChooseInDialog(form_->OpenDialog1, Sample("torus.png"));
    QTest::mouseClick(form_->Image2, Qt::LeftButton);
    ChooseInDialog(form_->OpenDialog1, Sample("stone.png"));
    QTest::mouseClick(form_->Image3, Qt::LeftButton);
    ClickItem(form_->RadioGroup4, 1); // oversampling 2
    QCOMPARE(form_->Stereogram1.Oversampling(), 2);

    // Looked at while the run is in progress, once the gauge has moved: a report of the run
    // always arrives before its end.
    QStringList enabledDuringRun;
    bool runningWhenLooked = false;
    int gaugeBeforeNestedClick = -1;
    int gaugeAfterNestedClick = -1;
    bool resultShownByNestedClick = true;
    QSignalSpy finished(form_, &TForm1::RunFinished);
    connect(form_->Generation, &TGenerationRun::ProgressChanged, &finished, [&] {
        if (gaugeBeforeNestedClick >= 0 || form_->Gauge1->Progress() < 4) return;
        runningWhenLooked = form_->Running();
        for (const QWidget* control : LockedControls())
            if (control->isEnabled()) enabledDuringRun.append(control->objectName());
        ClickItem(form_->RadioGroup1, 0);
        gaugeBeforeNestedClick = form_->Gauge1->Progress();
        form_->Button1Click();
        gaugeAfterNestedClick = form_->Gauge1->Progress();
        resultShownByNestedClick = shown_.Desktop.Form2->isVisible();
    });
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);

    QCOMPARE(shown_.Errors->Messages, QStringList());
    QVERIFY(runningWhenLooked);
    QCOMPARE(enabledDuringRun, QStringList());
    // A second start from code neither resets the gauge nor shows an unfinished picture.
    QVERIFY(gaugeBeforeNestedClick >= 4);
    QCOMPARE(gaugeAfterNestedClick, gaugeBeforeNestedClick);
    QVERIFY(!resultShownByNestedClick);
    QCOMPARE(form_->RadioGroup1->ItemIndex(), 2);
    QVERIFY(!form_->Running());
    QVERIFY(form_->Gauge1->Progress() >= 97);
    for (const QWidget* control : LockedControls())
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    // The result window has become the active one meanwhile.
    QCOMPARE(form_->focusWidget(), form_->Button1);

    TForm2& result = *shown_.Desktop.Form2;
    QVERIFY(result.isVisible());
    // Also the first time, when the window was sized before the window system had framed it.
    QTRY_COMPARE(result.OuterSize(), QSize(650, 510));
    // The settings reached the engine: the same run made by hand gives the same picture.
    TStereogram reference;
    reference.SetStereoType(TStereoGramType::sgtTextured);
    reference.SetOversampling(2);
    reference.SetMin3Ddepth(8);
    reference.SetWidth(640);
    reference.SetHeight(480);
    reference.SetDepthMap(form_->Image2->Picture());
    reference.SetMaskMap(form_->Image3->Picture());
    QVERIFY(reference.Generate());
    const ::testing::AssertionResult same =
        SamePixels(reference.ResultPicture(), result.Image1->Picture());
    QVERIFY2(same, same.message());
}

void MainWindowRunTest::closingStopsGenerar_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<int>("closeAt"); // percent; -1: the close is already queued at Generar
    QTest::addRow("queued before Generar, no pictures") << false << -1;
    QTest::addRow("queued before Generar, pictures loaded") << true << -1;
    QTest::addRow("during the run") << true << 10;
}

// Guards against a run, or its "DepthMap is empty", that goes on after the window has closed.
void MainWindowRunTest::closingStopsGenerar() {
    QFETCH(bool, pictures);
    QFETCH(int, closeAt);
    TStereogram& engine = form_->Stereogram1;
    if (pictures) {
        engine.SetDepthMap(PatternPicture(64, 48));
        engine.SetMaskMap(PatternPicture(16, 16));
        // The largest picture, so that the run is still going when the window takes its report
        // of 10%.
        engine.SetWidth(1024);
        engine.SetHeight(800);
    }
    QSignalSpy finished(form_, &TForm1::RunFinished);
    QList<int> reportsAfterClose;
    bool runningAfterClose = true;
    connect(form_->Generation, &TGenerationRun::ProgressChanged, &finished, [&](int percent) {
        if (form_->Closing()) reportsAfterClose.append(percent);
        if (closeAt < 0 || percent < closeAt || form_->Closing()) return;
        form_->close();
        // The run's thread has ended by the time the close returns.
        runningAfterClose = form_->Running();
    });

    if (closeAt < 0) {
        QMetaObject::invokeMethod(
            form_, [this] { form_->close(); }, Qt::QueuedConnection);
        RunHandler([this] { form_->Button1Click(); });
        QVERIFY(form_->Running());
        QTRY_VERIFY_WITH_TIMEOUT(form_->Closing(), kRunTimeoutMs);
        runningAfterClose = form_->Running();
    } else {
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(form_->Closing(), kRunTimeoutMs);
    }
    // Whatever the run had sent before it stopped.
    QCoreApplication::processEvents();

    QVERIFY(!runningAfterClose);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(reportsAfterClose, QList<int>());
    QCOMPARE(shown_.Errors->Messages, QStringList());
    QVERIFY(!shown_.Desktop.Form2->isVisible());
    QVERIFY(!shown_.Desktop.Form2->Image1->Picture().HasBitmap());
    for (const QWidget* control : LockedControls())
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    // Nothing starts once the window has closed.
    form_->Button1Click();
    QVERIFY(!form_->Running());
}

QTEST_MAIN(MainWindowRunTest)
#include "MainWindowRunTest.moc"
