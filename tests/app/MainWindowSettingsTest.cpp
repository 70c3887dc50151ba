// The main window's settings controls and the engine kept in step, driven through the real
// widgets: start-up, leaving fields, choosing items, in a point and in a comma locale.

#include "AppTestSupport.h"

#include "kit/Controls.h"
#include "kit/ImageBox.h"
#include "kit/RadioGroup.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"
#include "windows/StartUp.h"

#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace dotforge;
using namespace dotforge::testing;

namespace {

QLocale LocaleNamed(const QString& name) {
    return name == QLatin1String("es") ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale::c();
}

// Every setting the window writes, in one line so that a mismatch shows all of them.
QString EngineState(const TStereogram& engine) {
    return QStringLiteral("kind %1 blur %2 dots %3 colour %4 over %5 | obs %6 max %7 min %8 | "
                          "dpi %9 w %10 h %11 | sep %12")
        .arg(Ordinal(engine.StereoType()))
        .arg(Ordinal(engine.Blur()))
        .arg(engine.DotIntensity())
        .arg(Ordinal(engine.RandomDotColor()))
        .arg(engine.Oversampling())
        .arg(engine.ObservDistance())
        .arg(engine.Max3Ddepth())
        .arg(engine.Min3Ddepth())
        .arg(engine.DPI())
        .arg(engine.Width())
        .arg(engine.Height())
        .arg(engine.Separation());
}

QString FieldTexts(const TForm1& form) {
    QStringList texts;
    for (const TEdit* edit :
         {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7})
        texts.append(edit->text());
    return texts.join(QLatin1Char('|'));
}

const QString kStartUpState =
    QStringLiteral("kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 14 min 8 | "
                   "dpi 72 w 640 h 480 | sep 90");

} // namespace

class MainWindowSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void startUpState();
    void leavingAField_data();
    void leavingAField();
    void leavingTheSeparationField_data();
    void leavingTheSeparationField();
    void fieldIsReadWhenLeftUnedited();
    void generarClickedFromCodeReadsTheFieldBeingEdited();
    void kindAndOversamplingSequence();
    void fieldsMendedAfterABadValueRenderWhatTheyHold_data();
    void fieldsMendedAfterABadValueRenderWhatTheyHold();
    void controlsSetFromCodeRunTheirHandlers();

  private:
    TShownDesktop shown_;
    TForm1* form_ = nullptr;
    QLocale savedLocale_;
};

void MainWindowSettingsTest::init() {
    savedLocale_ = QLocale();
    const bool active = shown_.Show();
    form_ = shown_.Desktop.Form1.get();
    QVERIFY(active);
}

void MainWindowSettingsTest::cleanup() {
    shown_.Close();
    QLocale::setDefault(savedLocale_);
}

void MainWindowSettingsTest::startUpState() {
    // The kind group starts at item 0; showing the settings moves it to "Texturado", whose
    // handler reads the fields' stored texts into the engine: Min3Ddepth 8, 640 x 480.
    QCOMPARE(EngineState(form_->Stereogram1), kStartUpState);
    QCOMPARE(FieldTexts(*form_), QStringLiteral("14|14|8|90|72|640|480"));
    QCOMPARE(form_->RadioGroup1->ItemIndex(), 2);
    QCOMPARE(form_->RadioGroup2->ItemIndex(), 0);
    QCOMPARE(form_->RadioGroup3->ItemIndex(), 0);
    QCOMPARE(form_->RadioGroup4->ItemIndex(), 3);
    QCOMPARE(form_->TrackBar1->Position(), 50);
    QCOMPARE(form_->lbInten->Caption(), QStringLiteral("50"));
    QCOMPARE(form_->LastKind, 2);
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

void MainWindowSettingsTest::leavingAField_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("fields");
    const auto row = [](const char* name, const char* locale, bool pending, const char* field,
                        const char* text, const char* state, const char* fields) {
        QTest::addRow("%s", name) << locale << pending << field << QString::fromUtf8(text)
                                  << QString::fromLatin1(state) << QString::fromLatin1(fields);
    };
    // Out of sight, but read like the others.
    row("nearer viewer", "C", false, "Edit1", "7",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 7 max 14 min 8 | dpi 72 w 640 h 480 | sep 120",
        "7|14|8|120|72|640|480");
    row("deeper far plane", "C", false, "Edit2", "20",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 20 min 8 | dpi 72 w 640 h 480 | sep "
        "105",
        "14|20|8|105|72|640|480");
    row("decimal comma", "es", false, "Edit2", "17,5",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 17.5 min 8 | dpi 72 w 640 h 480 | "
        "sep 100",
        "14|17,5|8|100|72|640|480");
    // Pending: Edit1 and Edit3 hold 15 and 9, put there without running a handler, so the
    // reading shows where it stopped: ObservDistance is read, Min3Ddepth is not.
    row("not a number", "C", true, "Edit2", "abc",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 15 max 14 min 8 | dpi 72 w 640 h 480 | sep 86",
        "15|14|8|86|72|640|480");
    row("comma where the point is used", "C", true, "Edit2", "17,5",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 15 max 14 min 8 | dpi 72 w 640 h 480 | sep 86",
        "15|14|8|86|72|640|480");
    row("point where the comma is used", "es", true, "Edit2", "17.5",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 15 max 14 min 8 | dpi 72 w 640 h 480 | sep 86",
        "15|14|8|86|72|640|480");
    row("empty distance", "C", true, "Edit2", "",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 15 max 14 min 9 | dpi 72 w 640 h 480 | sep 86",
        "15|14|9|86|72|640|480");
    row("DPI clamped", "C", false, "Edit5", "5",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 14 min 8 | dpi 10 w 640 h 480 | sep 12",
        "14|14|8|12|5|640|480");
    row("empty DPI", "C", false, "Edit5", "", kStartUpState.toLatin1().constData(),
        "14|14|8|90||640|480");
    row("DPI not a number", "C", true, "Edit5", "7x",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 15 max 14 min 9 | dpi 72 w 640 h 480 | sep 86",
        "15|14|9|86|7x|640|480");
    row("width clamped", "C", false, "Edit6", "2000",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 14 min 8 | dpi 72 w 1024 h 480 | "
        "sep 90",
        "14|14|8|90|72|2000|480");
    row("height", "C", false, "Edit7", "300",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 14 min 8 | dpi 72 w 640 h 300 | sep 90",
        "14|14|8|90|72|640|300");
    row("height clamped", "C", false, "Edit7", "2000",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 14 min 8 | dpi 72 w 640 h 800 | sep 90",
        "14|14|8|90|72|640|2000");
}

void MainWindowSettingsTest::leavingAField() {
    QFETCH(QString, locale);
    QFETCH(bool, pending);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, state);
    QFETCH(QString, fields);
    QLocale::setDefault(LocaleNamed(locale));
    if (pending) {
        form_->Edit1->setText(QStringLiteral("15"));
        form_->Edit3->setText(QStringLiteral("9"));
    }
    QCOMPARE(EngineState(form_->Stereogram1), kStartUpState);

    TypeAndLeave(form_->findChild<TEdit*>(field), text);
    QCOMPARE(EngineState(form_->Stereogram1), state);
    QCOMPARE(FieldTexts(*form_), fields);
    // Mistyped numbers in the settings fields are put right silently.
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

void MainWindowSettingsTest::leavingTheSeparationField_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("errors");
    const auto row = [](const char* name, const char* locale, const char* text, const char* state,
                        const char* fields, const QStringList& errors) {
        QTest::addRow("%s", name) << locale << text << state << fields << errors;
    };
    row("wider pattern", "C", "100",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 17.513 min 8 | dpi 72 w 640 h 480 | "
        "sep 100",
        "14|17.513|8|100|72|640|480", {});
    row("wider pattern, decimal comma", "es", "100",
        "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 17.513 min 8 | dpi 72 w 640 h 480 | "
        "sep 100",
        "14|17,513|8|100|72|640|480", {});
    // The separation it already has changes nothing, not even Max3Ddepth to 14.013.
    row("same separation", "C", "90", kStartUpState.toLatin1().constData(),
        "14|junk|8|90|72|640|480", {});
    row("not a number", "C", "abc", kStartUpState.toLatin1().constData(),
        "14|junk|8|abc|72|640|480", {QStringLiteral("'abc' is not a valid integer value")});
    row("empty", "C", "", kStartUpState.toLatin1().constData(), "14|junk|8||72|640|480",
        {QStringLiteral("'' is not a valid integer value")});
    row("the eye separation", "C", "180", kStartUpState.toLatin1().constData(),
        "14|junk|8|180|72|640|480", {QStringLiteral("Floating point division by zero")});
}

void MainWindowSettingsTest::leavingTheSeparationField() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, state);
    QFETCH(QString, fields);
    QFETCH(QStringList, errors);
    QLocale::setDefault(LocaleNamed(locale));
    // Left alone unless the settings are shown again.
    form_->Edit2->setText(QStringLiteral("junk"));

    TypeAndLeave(form_->Edit4, text);
    QCOMPARE(shown_.Errors->Messages, errors);
    QCOMPARE(EngineState(form_->Stereogram1), state);
    QCOMPARE(FieldTexts(*form_), fields);
}

// Guards against wiring the fields to editingFinished, which only fires after an edit.
void MainWindowSettingsTest::fieldIsReadWhenLeftUnedited() {
    form_->Edit3->setText(QStringLiteral("9"));
    QCOMPARE(form_->Stereogram1.Min3Ddepth(), 8.0);
    form_->Edit3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->Edit3, Qt::Key_Tab);
    QCOMPARE(form_->Stereogram1.Min3Ddepth(), 9.0);

    // Pressing "Generar" takes the focus, so the field being edited is read before the run.
    TypeAndLeave(form_->Edit2, QStringLiteral("20"));
    form_->Edit3->setFocus(Qt::TabFocusReason);
    form_->Edit3->setText(QStringLiteral("10"));
    QSignalSpy finished(form_, &TForm1::RunFinished);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Stereogram1.Min3Ddepth(), 10.0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages, QStringList{QStringLiteral("DepthMap is empty")});
}

// Guards against dropping the focus move on "pressed", which click() from code relies on.
void MainWindowSettingsTest::generarClickedFromCodeReadsTheFieldBeingEdited() {
    form_->Edit3->setFocus(Qt::TabFocusReason);
    form_->Edit3->setText(QStringLiteral("10"));
    QSignalSpy finished(form_, &TForm1::RunFinished);
    form_->Button1->click();
    QCOMPARE(form_->Stereogram1.Min3Ddepth(), 10.0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    QCOMPARE(shown_.Errors->Messages, QStringList{QStringLiteral("DepthMap is empty")});
}

void MainWindowSettingsTest::kindAndOversamplingSequence() {
    struct TStep {
        TRadioGroup* group;
        int item;
        int oversamplingItem;
    };
    TRadioGroup* kind = form_->RadioGroup1;
    TRadioGroup* oversampling = form_->RadioGroup4;
    const std::vector<TStep> steps{
        {kind, 0, 0},         // fast random dots hold oversampling at 1
        {oversampling, 2, 0}, // so choosing "3" puts "1" back
        {kind, 2, 3},         // "Texturado" from another kind suggests "4"
        {oversampling, 1, 1}, // the user may choose "2"
        {kind, 1, 1},         // random-dot textured keeps it
        {kind, 2, 3},         // back to "Texturado": "4" again
        {kind, 3, 0},         // coloured dots hold it at 1 too
        {oversampling, 5, 0},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TStep& step = steps[i];
        ClickItem(step.group, step.item);
        const QByteArray where = QByteArray("step ") + QByteArray::number(qsizetype(i));
        QVERIFY2(oversampling->ItemIndex() == step.oversamplingItem, where.constData());
        QVERIFY2(form_->Stereogram1.Oversampling() == step.oversamplingItem + 1, where.constData());
        QVERIFY2(form_->LastKind == kind->ItemIndex(), where.constData());
    }
}

void MainWindowSettingsTest::controlsSetFromCodeRunTheirHandlers() {
    // At once, before the call returns, and only on a change.
    form_->RadioGroup2->SetItemIndex(2);
    QCOMPARE(form_->Stereogram1.Blur(), TBlurType::blurMedium);
    form_->RadioGroup3->SetItemIndex(1);
    QCOMPARE(form_->Stereogram1.RandomDotColor(), TRandomDotColorType::dctRGB);

    form_->TrackBar1->SetPosition(150);
    QCOMPARE(form_->TrackBar1->Position(), 99);
    QCOMPARE(form_->lbInten->Caption(), QStringLiteral("99"));
    QCOMPARE(form_->Stereogram1.DotIntensity(), 99);
    QTest::keyClick(form_->TrackBar1, Qt::Key_Left);
    QCOMPARE(form_->lbInten->Caption(), QStringLiteral("98"));
    QCOMPARE(form_->Stereogram1.DotIntensity(), 98);

    // Text set from code is read only when a handler runs.
    form_->Edit2->setText(QStringLiteral("20"));
    QCOMPARE(form_->Stereogram1.Max3Ddepth(), 14.0);
    QSignalSpy clicks(form_->RadioGroup2, &TRadioGroup::Click);
    form_->RadioGroup2->SetItemIndex(2);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(form_->Stereogram1.Max3Ddepth(), 14.0);
    form_->RadioGroup2->SetItemIndex(0);
    QCOMPARE(form_->Stereogram1.Max3Ddepth(), 20.0);
    QCOMPARE(form_->Edit4->text(), QStringLiteral("105"));
}

void MainWindowSettingsTest::fieldsMendedAfterABadValueRenderWhatTheyHold_data() {
    QTest::addColumn<QStringList>("bad");     // field, text, field, text...: typed first
    QTest::addColumn<QStringList>("mending"); // typed after a first Generar
    QTest::addColumn<QString>("state");
    // A width and height of 1 halved the DPI to 0, and every later DPI from there.
    QTest::addRow("width and height of 1")
        << QStringList{"Edit6", "1", "Edit7", "1"}
        << QStringList{"Edit6", "640", "Edit7", "480", "Edit5", "72"}
        << "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 14 min 8 | dpi 72 w 640 h 480 | "
           "sep 90";
    // A far depth whose geometry overflows stayed stored, and every later field failed on it.
    QTest::addRow("far depth beyond a Double")
        << QStringList{"Edit2", "1e308"}
        << QStringList{"Edit2", "20", "Edit6", "500", "Edit7", "400", "Edit5", "60"}
        << "kind 3 blur 0 dots 50 colour 0 over 4 | obs 14 max 20 min 8 | dpi 60 w 500 h 400 | "
           "sep 88";
}

void MainWindowSettingsTest::fieldsMendedAfterABadValueRenderWhatTheyHold() {
    QFETCH(QStringList, bad);
    QFETCH(QStringList, mending);
    QFETCH(QString, state);
    form_->Stereogram1.SetDepthMap(PatternPicture(40, 30));
    // Wider than any pattern here, so that the separation follows the distances alone.
    form_->Stereogram1.SetMaskMap(PatternPicture(128, 128));
    const auto type = [this](const QStringList& steps) {
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2)
            TypeAndLeave(form_->findChild<TEdit*>(steps[i]), steps[i + 1]);
    };
    const auto generate = [this] {
        QSignalSpy finished(form_, &TForm1::RunFinished);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        // Back to the main window from the result, as the user would.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    };

    type(bad);
    generate();
    shown_.Errors->Messages.clear();
    type(mending);
    generate();
    QCOMPARE(shown_.Errors->Messages, QStringList());
    QCOMPARE(EngineState(form_->Stereogram1), state);
    const TPicture& result = shown_.Desktop.Form2->Image1->Picture();
    QCOMPARE(QSize(result.Width(), result.Height()),
             QSize(form_->Stereogram1.Width(), form_->Stereogram1.Height()));
}

QTEST_MAIN(MainWindowSettingsTest)
#include "MainWindowSettingsTest.moc"
