// "Animación...": the model or text in the depth box turning, rendered with the window's settings
// into an animation file on a thread of its own, then played in the result window.

#include "AppTestSupport.h"
#include "DecodedAnimation.h"
#include "testsupport/SamePixels.h"

#include "kit/FileDialogs.h"
#include "kit/Gauge.h"
#include "kit/ImageBox.h"
#include "windows/AnimationMaking.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"
#include "windows/SceneDialogs.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace dotforge;
using namespace dotforge::testing;

class AnimationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemNeedsAModelOrText();
    void animationWrittenThenPlayed_data();
    void animationWrittenThenPlayed();
    void nameWithoutAnAnimationExtension();
    void aPreviewRunGivesWay();
    void closingDuringAnAnimationLeavesNoFile();

  private:
    bool WaitForDepth();
    void LoadModel(const char* name);
    void LoadText(const QString& text);
    // Into the width and height fields, as a user types them.
    void TypeSize(const QString& width, const QString& height);
    // Answers the animation dialog with these values and the save dialog with this file.
    void AnswerDialogs(int frames, double turn, double fps, const QString& file);

    QTemporaryDir settingsFolder_;
    TShownDesktop shown_;
    TForm1* form_ = nullptr;
    TForm2* result_ = nullptr;
};

// The user's own settings are never read or written here.
void AnimationTest::initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
}

void AnimationTest::init() {
    const bool active = shown_.Show();
    form_ = shown_.Desktop.Form1.get();
    result_ = shown_.Desktop.Form2.get();
    QVERIFY(active);
    // The window starts on the textured kind.
    form_->DropFile(*form_->Image3, Sample("stone.png"));
}

void AnimationTest::cleanup() {
    shown_.Close();
}

bool AnimationTest::WaitForDepth() {
    QSignalSpy made(form_, &TForm1::DepthMade);
    return made.wait(kRunTimeoutMs);
}

void AnimationTest::LoadModel(const char* name) {
    form_->DropFile(*form_->Image2, Sample(name));
    QVERIFY(WaitForDepth());
}

void AnimationTest::LoadText(const QString& text) {
    form_->DialogRunner = [text](QDialog& dialog) {
        auto* request = qobject_cast<TTextDialog*>(&dialog);
        if (!request) return false;
        request->TextEdit->setPlainText(text);
        return true;
    };
    form_->Text3D1->trigger();
    QVERIFY(WaitForDepth());
}

void AnimationTest::TypeSize(const QString& width, const QString& height) {
    TypeAndLeave(form_->Edit6, width);
    TypeAndLeave(form_->Edit7, height);
}

void AnimationTest::AnswerDialogs(int frames, double turn, double fps, const QString& file) {
    form_->DialogRunner = [=](QDialog& dialog) {
        auto* animation = qobject_cast<TAnimationDialog*>(&dialog);
        if (!animation) return false;
        animation->FramesBox->setValue(frames);
        animation->TurnBox->setValue(turn);
        animation->FpsBox->setValue(fps);
        return true;
    };
    form_->SaveDialog1->SetRunner([file](TFileDialog& dialog) {
        dialog.SetFileName(file);
        return true;
    });
}

// Only what turns can be animated; a run or a depth picture being made holds the item too.
void AnimationTest::itemNeedsAModelOrText() {
    QVERIFY(form_->Animation1 != nullptr);
    QCOMPARE(form_->Animation1->text(), QStringLiteral("Animación..."));
    QVERIFY(!form_->Animation1->isEnabled());

    LoadText(QStringLiteral("3D"));
    QVERIFY(form_->Animation1->isEnabled());
    form_->DropFile(*form_->Image2, Sample("torus.png"));
    QVERIFY(!form_->Animation1->isEnabled());

    form_->DropFile(*form_->Image2, Sample("pawn.stl"));
    QVERIFY(form_->DepthMaking->Running());
    QVERIFY(!form_->Animation1->isEnabled());
    QVERIFY(WaitForDepth());
    QVERIFY(form_->Animation1->isEnabled());

    QSignalSpy finished(form_, &TForm1::RunFinished);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(!form_->Animation1->isEnabled());
    QVERIFY(finished.wait(kRunTimeoutMs));
    QVERIFY(form_->Animation1->isEnabled());

    // The dialog opens with the defaults.
    TAnimationDialog dialog(TAnimationRequest{}, form_);
    QCOMPARE(dialog.FramesBox->value(), 36);
    QCOMPARE(dialog.TurnBox->value(), 360.0);
    QCOMPARE(dialog.FpsBox->value(), 10.0);
    QVERIFY2(shown_.Errors->Messages.isEmpty(), qPrintable(shown_.Errors->Messages.join('\n')));
}

void AnimationTest::animationWrittenThenPlayed_data() {
    QTest::addColumn<QString>("source"); // a sample model, or a text to write
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("guides");
    QTest::addRow("model as WebP")
        << QStringLiteral("pawn.stl") << QStringLiteral("turn.webp") << false;
    QTest::addRow("text as GIF, with guides")
        << QStringLiteral("Hola") << QStringLiteral("turn.gif") << true;
}

// The file holds every frame, the result window plays them at their rate, and a run started
// with Generar brings the still picture back.
void AnimationTest::animationWrittenThenPlayed() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(bool, guides);
    if (source.contains(QLatin1Char('.')))
        LoadModel(source.toLatin1().constData());
    else
        LoadText(source);
    TypeSize(QStringLiteral("160"), QStringLiteral("120"));
    if (guides) form_->Guides1->trigger();
    QTemporaryDir folder;
    const QString file = folder.filePath(name);
    AnswerDialogs(4, 90, 20, file);

    QSignalSpy finished(form_, &TForm1::AnimationFinished);
    form_->Animation1->trigger();
    QVERIFY(form_->Animating());
    QVERIFY(!form_->Button1->isEnabled() && !form_->Edit6->isEnabled());
    QVERIFY(!form_->Animation1->isEnabled() && !form_->Text3D1->isEnabled());
    QVERIFY(finished.wait(kRunTimeoutMs));
    QVERIFY2(shown_.Errors->Messages.isEmpty(), qPrintable(shown_.Errors->Messages.join('\n')));
    QVERIFY(form_->Button1->isEnabled() && form_->Animation1->isEnabled());
    QCOMPARE(form_->Gauge1->Progress(), 100);

    const TPlayedFrames& played = form_->AnimationMaking->Played();
    QCOMPARE(played.frames.size(), std::size_t{4});
    QCOMPARE(played.fps, 20.0);
    const TBitmap& first = *played.frames[0].Bitmap();
    QCOMPARE(first.Width(), 160);
    // The guide band adds rows above the stereogram.
    QCOMPARE(first.Height() > 120, guides);
    QVERIFY(!SamePixels(first, *played.frames[1].Bitmap()));
    if (name.endsWith(QLatin1String(".webp"))) {
        const std::vector<TBitmap> decoded = DecodedWebpFrames(file.toStdString());
        QCOMPARE(decoded.size(), std::size_t{4});
        for (std::size_t k = 0; k < decoded.size(); ++k)
            QVERIFY(SamePixels(decoded[k], *played.frames[k].Bitmap()));
    } else {
        QCOMPARE(GifFrameCount(file.toStdString()), 4);
    }

    QVERIFY(result_->isVisible());
    QVERIFY(result_->Playing());
    QCOMPARE(result_->PlayTimer->interval(), 50);
    const TBitmap* shownFirst = result_->Image1->Picture().Bitmap();
    QTRY_VERIFY_WITH_TIMEOUT(result_->Image1->Picture().Bitmap() != shownFirst, 2000);
    result_->hide();
    QVERIFY(!result_->PlayTimer->isActive());
    result_->show();
    QVERIFY(result_->PlayTimer->isActive());

    QSignalSpy runFinished(form_, &TForm1::RunFinished);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(runFinished.wait(kRunTimeoutMs));
    QVERIFY(!result_->Playing());
    QVERIFY(!result_->PlayTimer->isActive());
}

void AnimationTest::nameWithoutAnAnimationExtension() {
    LoadModel("pawn.stl");
    QTemporaryDir folder;
    AnswerDialogs(2, 90, 10, folder.filePath(QStringLiteral("turn.png")));
    QSignalSpy finished(form_, &TForm1::AnimationFinished);
    form_->Animation1->trigger();
    QVERIFY(finished.wait(kRunTimeoutMs));
    QCOMPARE(shown_.Errors->Messages.size(), 1);
    QVERIFY2(shown_.Errors->Messages[0].contains(QLatin1String(".webp, .gif or .mp4")),
             qPrintable(shown_.Errors->Messages[0]));
    QVERIFY(QDir(folder.path()).isEmpty());
    QVERIFY(form_->Button1->isEnabled());
}

void AnimationTest::aPreviewRunGivesWay() {
    LoadModel("pawn.stl");
    form_->LargeSize1->trigger();
    TypeSize(QStringLiteral("3000"), QStringLiteral("2000"));
    form_->LivePreview1->trigger();
    form_->PreviewTimer->stop();
    form_->PreviewDue();
    QVERIFY(form_->Running());
    TypeSize(QStringLiteral("160"), QStringLiteral("120"));
    QTemporaryDir folder;
    AnswerDialogs(2, 90, 10, folder.filePath(QStringLiteral("turn.gif")));
    QSignalSpy finished(form_, &TForm1::AnimationFinished);
    form_->Animation1->trigger();
    QVERIFY(!form_->Running());
    QVERIFY(form_->Animating());
    QVERIFY(finished.wait(kRunTimeoutMs));
    QCOMPARE(GifFrameCount(folder.filePath(QStringLiteral("turn.gif")).toStdString()), 2);
}

// The window goes on while the frames render, and closing it stops them at once, leaving
// neither the animation nor its temporary file.
void AnimationTest::closingDuringAnAnimationLeavesNoFile() {
    // Many small frames: the rendering takes long enough to close the window in the middle of
    // it, and the first pass over them, which shows no progress, ends well within the wait
    // below also in the sanitizer build on a busy machine (2000 frames took 80 s there).
    LoadModel("pawn.stl");
    TypeSize(QStringLiteral("96"), QStringLiteral("72"));
    QTemporaryDir folder;
    AnswerDialogs(400, 360, 10, folder.filePath(QStringLiteral("long.mp4")));
    QSignalSpy finished(form_, &TForm1::AnimationFinished);
    form_->Animation1->trigger();
    QVERIFY(form_->Animating());
    QTRY_VERIFY_WITH_TIMEOUT(form_->Gauge1->Progress() > 0, kRunTimeoutMs);
    QVERIFY(form_->Animating());

    QElapsedTimer clock;
    clock.start();
    form_->close();
    QVERIFY(!form_->Animating());
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finished.count(), 1);
    QTest::qWait(300);
    QVERIFY(QDir(folder.path())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QVERIFY2(shown_.Errors->Messages.isEmpty(), qPrintable(shown_.Errors->Messages.join('\n')));
}

QTEST_MAIN(AnimationTest)
#include "AnimationTest.moc"
