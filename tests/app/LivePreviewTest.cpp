// "Vista previa automática": runs after 200 ms of quiet, one at a time, the newest settings
// winning, one error box per change at most.

#include "AppTestSupport.h"

#include "kit/CoolForm.h"
#include "kit/ImageBox.h"
#include "windows/GenerationRun.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"

#include <QAction>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace dotforge;
using namespace dotforge::testing;

class LivePreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void offAtStart();
    void changesWithinTheQuietPeriodMakeOneRun();
    void newerSettingsCancelARunStillGoing();
    void errorShownOncePerChangeThenResumes();
    void waitsForADepthPicture();
    void closingDuringAPreviewRun();
    void placedClearOfTheControls();
    void keptWhereTheUserPutsIt();

  private:
    // The classic textured set-up: a depth picture and a texture, 640 x 480.
    void LoadSamples();
    // Waits for a preview run to end; false when none did.
    bool WaitForRun();

    TShownDesktop shown_;
    TForm1* form_ = nullptr;
    TForm2* result_ = nullptr;
};

void LivePreviewTest::init() {
    const bool active = shown_.Show();
    form_ = shown_.Desktop.Form1.get();
    result_ = shown_.Desktop.Form2.get();
    QVERIFY(active);
}

void LivePreviewTest::cleanup() {
    shown_.Close();
}

void LivePreviewTest::LoadSamples() {
    form_->DropFile(*form_->Image2, Sample("torus.png"));
    form_->DropFile(*form_->Image3, Sample("stone.png"));
    QVERIFY(form_->Stereogram1.DepthMap().HasBitmap() && form_->Stereogram1.MaskMap().HasBitmap());
}

bool LivePreviewTest::WaitForRun() {
    QSignalSpy finished(form_, &TForm1::RunFinished);
    return finished.wait(kRunTimeoutMs);
}

// The classic window runs only from Generar.
void LivePreviewTest::offAtStart() {
    QSignalSpy started(form_, &TForm1::PreviewStarted);
    LoadSamples();
    ClickItem(form_->RadioGroup2, 1);
    QVERIFY(!form_->PreviewTimer->isActive());
    QTest::qWait(300);
    QCOMPARE(started.size(), 0);
    QVERIFY(!form_->Running());
    QVERIFY(!result_->isVisible());
}

void LivePreviewTest::changesWithinTheQuietPeriodMakeOneRun() {
    LoadSamples();
    QSignalSpy started(form_, &TForm1::PreviewStarted);
    form_->LivePreview1->trigger();
    QVERIFY(WaitForRun());
    QCOMPARE(started.size(), 1);
    QVERIFY(result_->isVisible());
    QCOMPARE(result_->Image1->Picture().Width(), 640);

    // Each change starts the quiet period again.
    for (int item : {1, 2, 3}) {
        ClickItem(form_->RadioGroup2, item);
        QVERIFY(form_->PreviewTimer->isActive());
        QVERIFY(form_->PreviewTimer->remainingTime() > 100);
        QCOMPARE(started.size(), 1);
    }
    QVERIFY(WaitForRun());
    QCOMPARE(started.size(), 2);
    QCOMPARE(form_->Stereogram1.Blur(), TBlurType::blurHeavy);
    QCOMPARE(shown_.Errors->Messages, QStringList());

    // Off again: changes wait for Generar.
    form_->LivePreview1->trigger();
    ClickItem(form_->RadioGroup2, 0);
    QVERIFY(!form_->PreviewTimer->isActive());
}

void LivePreviewTest::newerSettingsCancelARunStillGoing() {
    LoadSamples();
    form_->LargeSize1->trigger();
    TypeAndLeave(form_->Edit6, QStringLiteral("3000"));
    TypeAndLeave(form_->Edit7, QStringLiteral("2000"));
    QSignalSpy finished(form_, &TForm1::RunFinished);
    form_->LivePreview1->trigger();
    form_->PreviewTimer->stop();
    form_->PreviewDue();
    QVERIFY(form_->Running());

    TypeAndLeave(form_->Edit6, QStringLiteral("320"));
    TypeAndLeave(form_->Edit7, QStringLiteral("200"));
    form_->PreviewTimer->stop();
    form_->PreviewDue();
    QVERIFY(WaitForRun());
    QTest::qWait(100);
    // The first run never reported: only the newer settings' picture came.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(result_->Image1->Picture().Width(), 320);
    QCOMPARE(result_->Image1->Picture().Height(), 200);
}

// Guards against a cascade of boxes: the focus leaving a field for the box reads the same bad
// settings again, which must not run, and fail, again.
void LivePreviewTest::errorShownOncePerChangeThenResumes() {
    form_->DropFile(*form_->Image2, Sample("torus.png"));
    form_->LivePreview1->trigger();
    // Texturado without a texture: the engine refuses every run.
    QVERIFY(WaitForRun());
    QCOMPARE(shown_.Errors->Messages, QStringList{QStringLiteral("MaskMap is empty")});
    for (TEdit* edit : {form_->Edit3, form_->Edit5, form_->Edit2}) {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::qWait(250);
    }
    QCOMPARE(shown_.Errors->Messages.size(), 1);
    QVERIFY(!result_->isVisible());

    // A change that still fails: one more box.
    ClickItem(form_->RadioGroup2, 1);
    QVERIFY(WaitForRun());
    QCOMPARE(shown_.Errors->Messages.size(), 2);

    // Corrected: the preview resumes.
    form_->DropFile(*form_->Image3, Sample("stone.png"));
    QVERIFY(WaitForRun());
    QCOMPARE(shown_.Errors->Messages.size(), 2);
    QVERIFY(result_->isVisible());
}

// With nothing to make a picture of, the preview has nothing to say: it runs once a depth
// picture has come.
void LivePreviewTest::waitsForADepthPicture() {
    ClickItem(form_->RadioGroup1, 0); // random dots: no texture needed
    QSignalSpy started(form_, &TForm1::PreviewStarted);
    form_->LivePreview1->trigger();
    ClickItem(form_->RadioGroup2, 1);
    QTest::qWait(400);
    QCOMPARE(started.size(), 0);
    QCOMPARE(shown_.Errors->Messages, QStringList());
    QVERIFY(!result_->isVisible());

    form_->DropFile(*form_->Image2, Sample("torus.png"));
    QVERIFY(WaitForRun());
    QCOMPARE(started.size(), 1);
    QCOMPARE(shown_.Errors->Messages, QStringList());
    QVERIFY(result_->isVisible());
}

void LivePreviewTest::closingDuringAPreviewRun() {
    LoadSamples();
    form_->LargeSize1->trigger();
    TypeAndLeave(form_->Edit6, QStringLiteral("4000"));
    TypeAndLeave(form_->Edit7, QStringLiteral("3000"));
    form_->LivePreview1->trigger();
    form_->PreviewTimer->stop();
    form_->PreviewDue();
    QVERIFY(form_->Running());
    QElapsedTimer clock;
    clock.start();
    form_->close();
    QVERIFY(!form_->Running());
    QVERIFY(!form_->PreviewTimer->isActive());
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(300);
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

// The preview's window opened over the texture box and the distance fields. Run on a 1600 x 1000
// screen (its own ctest entry), where there is no room beside the main window for this size but
// there is over its empty parts.
void LivePreviewTest::placedClearOfTheControls() {
    const QRect area = form_->screen()->availableGeometry();
    if (area.size() != QSize(1600, 1000)) QSKIP("needs the 1600 x 1000 screen");
    LoadSamples();
    TypeAndLeave(form_->Edit6, QStringLiteral("550"));
    TypeAndLeave(form_->Edit7, QStringLiteral("270"));
    form_->LivePreview1->trigger();
    QVERIFY(WaitForRun());
    QVERIFY(result_->isVisible());
    const QRect covering = result_->frameGeometry();
    QVERIFY(area.contains(covering));
    QVERIFY(covering.intersects(form_->frameGeometry()));
    for (const QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The skin is the window's empty part; the fields placed off the window are not shown.
        const QRect shown = control->geometry().intersected(form_->rect());
        if (control == form_->CoolForm1 || !control->isVisible() || shown.isEmpty()) continue;
        const QRect frame(form_->mapToGlobal(shown.topLeft()), shown.size());
        QVERIFY2(!covering.intersects(frame), qPrintable(control->objectName()));
    }
}

// The preview put its window back in its place every time it opened again, wherever the user had
// moved it.
void LivePreviewTest::keptWhereTheUserPutsIt() {
    LoadSamples();
    form_->LivePreview1->trigger();
    QVERIFY(WaitForRun());
    QVERIFY(result_->isVisible());
    const QPoint moved = result_->screen()->availableGeometry().topLeft() + QPoint(5, 7);
    QVERIFY(result_->pos() != moved);
    result_->move(moved);
    result_->Close1->trigger();
    for (int item : {1, 2}) {
        ClickItem(form_->RadioGroup2, item);
        QVERIFY(WaitForRun());
        QVERIFY(result_->isVisible());
        QCOMPARE(result_->pos(), moved);
        result_->Close1->trigger();
    }
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

QTEST_MAIN(LivePreviewTest)
#include "LivePreviewTest.moc"
