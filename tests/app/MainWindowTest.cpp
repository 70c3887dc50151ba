// The main window: its controls, skin and shape, start-up, closing, and links.

#include "AppTestSupport.h"

#include "kit/Controls.h"
#include "kit/CoolForm.h"
#include "kit/Gauge.h"
#include "kit/ImageBox.h"
#include "kit/Links.h"
#include "kit/RadioGroup.h"
#include "kit/WindowGeometry.h"
#include "windows/GenerationRun.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"
#include "windows/StartUp.h"

#include <QDesktopServices>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QtTest>

using namespace dotforge;
using namespace dotforge::testing;

namespace {

// Receives the links the desktop would open.
class TLinkRecorder : public QObject {
    Q_OBJECT

  public slots:
    // Invoked by name: linksOpen hands the string "Open" to QDesktopServices, so this must stay a
    // slot that takes a QUrl, and renaming it breaks the test at run time, not at compile time.
    void Open(const QUrl& url) { Opened.append(url.toString()); }

  public:
    // Repeats are kept, so comparing with a one-element list also catches a link opened twice.
    QStringList Opened;
};

// The control's own name, or that of the radio group it belongs to.
QString ControlName(const QWidget* widget) {
    // Radio buttons are passed over even when they carry a name, so focus on an item of
    // RadioGroup1 is reported as "RadioGroup1". A null widget skips the loop and gives an empty
    // name.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !qobject_cast<const QRadioButton*>(w))
            return w->objectName();
    return {};
}

// Gives the text in the form the rows of controlsArePlaced_data use: a radio group becomes
// caption, colon and items, as in "Blur:No|Suave|Medio|Fuerte". Other controls are read through
// their "text" property, and one without it (the gauge, the images, the track bar) yields an empty
// string, which its row expects.
QString TextOf(const QWidget* control) {
    if (const auto* group = qobject_cast<const TRadioGroup*>(control))
        return group->Caption() + QLatin1Char(':') + group->Items().join(QLatin1Char('|'));
    return control->property("text").toString();
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void controlsArePlaced_data();
    void controlsArePlaced();
    void textsFitTheirControls();
    void tabOrder();
    void engineReceivesStoredSettings();
    void skinShapesTheWindow();
    void skinMovesTheWindowWithTheLeftButton_data();
    void skinMovesTheWindowWithTheLeftButton();
    void startUpShowsTheMainWindowCentred();
    void desktopIsTakenDownResultWindowFirst_data();
    void desktopIsTakenDownResultWindowFirst();
    void closingAnimation_data();
    void closingAnimation();
    void closingSlidesTheWindowOffAndEnds();
    void dragFullWindowsIsPutBack_data();
    void dragFullWindowsIsPutBack();
    void closingDuringARunEndsIt();
    void linksOpen_data();
    void linksOpen();

  private:
    // Declared before desktop_ so that it is destroyed after it. The main window still writes to
    // the parameters when it closes, so they must outlive it.
    std::unique_ptr<TRecordingSystemParameters> parameters_;
    TDesktop desktop_;
    // Not owned: it points into desktop_ and is valid from init until desktop_ is reset or
    // assigned.
    TForm1* form_ = nullptr;
};

void MainWindowTest::init() {
    // Qt Test calls init before each test function and each data row, so windows moved, closed or
    // destroyed by one row don't affect the next. Starting at 1 means the form finds full-window
    // dragging already on and writes nothing while open; see the "on before start" row below.
    parameters_ = std::make_unique<TRecordingSystemParameters>(1);
    desktop_ = CreateWindows(*parameters_);
    form_ = desktop_.Form1.get();
}

void MainWindowTest::cleanup() {
    // The windows go before the parameters they were created with. After
    // desktopIsTakenDownResultWindowFirst the desktop is already empty, so Reset must also accept
    // that.
    desktop_.Reset();
    parameters_.reset();
}

// Rectangles are x, y, width, height in the main window's own coordinates. Label1 and Edit1 have
// negative tops and lie to the right of the 655-pixel window: Label1 ends at y -40 + 13 = -27, so
// neither can be seen, yet both must exist.
void MainWindowTest::controlsArePlaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, QRect geometry, const QString& text) {
        QTest::addRow("%s", name) << QString::fromLatin1(name) << geometry << text;
    };
    row("Gauge1", {288, 352, 97, 21}, {});
    row("Label1", {688, -40, 129, 13}, QStringLiteral("Observation distance (inch)"));
    row("Label2", {492, 177, 141, 13}, QStringLiteral("Máxima profundidad 3D (inch)"));
    row("Label3", {496, 217, 141, 13}, QStringLiteral("Mínima Profundidad 3D (inch)"));
    row("Label4", {513, 261, 89, 13}, QStringLiteral("Separación (pixels)"));
    row("Label5", {372, 262, 80, 13}, QStringLiteral("DPI (Resolución)"));
    row("Label6", {364, 218, 31, 13}, QStringLiteral("Ancho"));
    row("Label7", {436, 218, 18, 13}, QStringLiteral("Alto"));
    row("Label8", {360, 168, 115, 13}, QStringLiteral("Intensidad de los puntos"));
    row("lbInten", {404, 205, 15, 13}, QStringLiteral("50"));
    row("Label10", {421, 205, 10, 13}, QStringLiteral("%"));
    row("Image2", {20, 16, 161, 97}, {});
    row("Image3", {432, 12, 157, 97}, {});
    row("Label9", {224, 436, 161, 13}, AuthorMailAddress());
    row("Label11", {252, 420, 102, 13}, AuthorWebAddress());
    row("Label12", {220, 368, 161, 42}, QStringLiteral("Nivora 1.0"));
    row("Button1", {224, 352, 61, 21}, QStringLiteral("Generar"));
    row("RadioGroup1", {180, 168, 169, 133},
        QStringLiteral("Tipo de Estereograma:Puntos Aleatorios Rapido|Puntos Aleatorios "
                       "Texurados|Texturado|Puntos Coloreados"));
    row("Edit1", {696, -24, 113, 21}, QStringLiteral("14"));
    row("Edit2", {504, 191, 113, 21}, QStringLiteral("14"));
    row("Edit3", {504, 232, 113, 21}, QStringLiteral("8"));
    row("Edit4", {505, 276, 113, 21}, QStringLiteral("90"));
    row("Edit5", {361, 277, 113, 21}, QStringLiteral("72"));
    row("RadioGroup2", {32, 164, 73, 85}, QStringLiteral("Blur:No|Suave|Medio|Fuerte"));
    row("Edit6", {357, 233, 52, 21}, QStringLiteral("640"));
    row("TrackBar1", {360, 181, 113, 21}, {});
    row("RadioGroup3", {33, 250, 148, 51},
        QStringLiteral("Colores de Puntos Aleatorios:Blanco y Negro|Color RGB"));
    row("RadioGroup4", {104, 165, 77, 84}, QStringLiteral("Suavizado:1|2|3|4|5|6|7|8"));
    row("Edit7", {417, 233, 56, 21}, QStringLiteral("480"));
    row("Button2", {608, 152, 21, 17}, QStringLiteral("x"));
}

void MainWindowTest::controlsArePlaced() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    // findChild searches at any depth, so the parent is checked too. Only for a direct child are
    // the geometry's coordinates those of the window.
    QCOMPARE(control->parentWidget(), form_);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(TextOf(control), text);
}

// Catches a missing stand-in font: the fallback is wider and texts run out of their controls.
void MainWindowTest::textsFitTheirControls() {
    // QFontInfo tells the family really in use, while QFont would just repeat the one asked for,
    // so a missing font shows up here before any width is measured.
    QCOMPARE(QFontInfo(form_->Label2->font()).family(), QStringLiteral("MS Sans Serif"));
    const QString serif = QFontInfo(form_->Label12->font()).family();
    QVERIFY2(serif == "Liberation Serif" || serif == "Times New Roman", qPrintable(serif));
    for (const TLabel* label : form_->findChildren<TLabel*>()) {
        const int width = QFontMetrics(label->FittedFont()).horizontalAdvance(label->Caption());
        // Bold made by overstriking draws the text a second time one pixel to the side, hence the
        // extra pixel. The width is taken from the fitted font, the one that has to fit the label.
        QVERIFY2(width + (label->OverstrikesBold() ? 1 : 0) <= label->width(),
                 qPrintable(label->objectName()));
        QVERIFY2(QFontMetrics(label->font()).height() <= label->height(),
                 qPrintable(label->objectName()));
    }
    // As the radio items are laid out once their group has its size on the screen.
    form_->show();
    for (const QRadioButton* item : form_->findChildren<QRadioButton*>()) {
        const QStyle* style = item->style();
        // A radio item needs room for its indicator, the gap after it and its text. The first two
        // come from the item's own style, so the check follows whatever style is in use.
        const int needed = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, item) +
                           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, item) +
                           item->fontMetrics().horizontalAdvance(item->text());
        QVERIFY2(needed <= item->width(), qPrintable(item->text()));
        QVERIFY2(item->fontMetrics().height() <= item->height(), qPrintable(item->text()));
    }
    for (const QPushButton* button : {form_->Button1, form_->Button2})
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                 qPrintable(button->objectName()));
}

void MainWindowTest::tabOrder() {
    form_->show();
    // Without an active window, focusWidget() may be null and the key clicks below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->Button1->setFocus();
    QStringList visited{ControlName(QApplication::focusWidget())};
    // There are 14 tab stops, so 14 presses from Button1 lead through the other 13 and back to it,
    // giving 15 names. Each radio group counts as a single stop, and Edit1 is one although it is
    // out of sight.
    for (int i = 0; i < 14; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(ControlName(QApplication::focusWidget()));
    }
    const QStringList expected{"Button1",     "RadioGroup1", "RadioGroup2", "TrackBar1",
                               "RadioGroup3", "RadioGroup4", "Edit1",       "Edit2",
                               "Edit3",       "Edit4",       "Edit5",       "Edit6",
                               "Edit7",       "Button2",     "Button1"};
    QCOMPARE(visited, expected);
}

void MainWindowTest::engineReceivesStoredSettings() {
    const TStereogram& engine = form_->Stereogram1;
    QCOMPARE(engine.StereoType(), TStereoGramType::sgtTextured);
    // Written after the kind; under the initial fast random-dot kind it would stay 1.
    QCOMPARE(engine.Oversampling(), 4);
    QCOMPARE(engine.Blur(), TBlurType::blurNone);
    QCOMPARE(engine.RandomDotColor(), TRandomDotColorType::dctBlackWhite);
    QCOMPARE(engine.ObservDistance(), 14.0);
    QCOMPARE(engine.Max3Ddepth(), 14.0);
    // The engine's values just after creation are not those shown in the edits: Edit3 reads 8
    // where the engine holds 7, and Edit6 and Edit7 read 640 and 480 where it holds 800 by 600.
    QCOMPARE(engine.Min3Ddepth(), 7.0);
    QCOMPARE(engine.Width(), 800);
    QCOMPARE(engine.Height(), 600);
    QVERIFY(!engine.DepthMap().HasBitmap());
}

void MainWindowTest::skinShapesTheWindow() {
    QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form_->size(), QSize(655, 469));
    // The skin control starts at the window's origin, so skin pixels, mask and control geometries
    // share one coordinate system and can be compared below without offsets.
    QCOMPARE(form_->CoolForm1->geometry(), form_->rect());
    // Child widgets are listed from the bottom of the stack up, so being first means the skin lies
    // beneath the other controls and hides none.
    QCOMPARE(form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first(), form_->CoolForm1);

    const QRegion shape = form_->mask();
    // Built from two corner points, both inclusive: x from 4 to 649 and y from 0 to 463, thus 646
    // by 464 pixels. The stored region gives the same box with exclusive right and bottom edges,
    // 650 and 464.
    QCOMPARE(shape.boundingRect(), QRect(QPoint(4, 0), QPoint(649, 463)));
    const QImage& skin = form_->CoolForm1->Picture();
    QCOMPARE(skin.size(), QSize(653, 466));
    QCOMPARE(skin.format(), QImage::Format_Indexed8);
    // Only the cyan shape belongs to the window: the grey around it never shows.
    const QRgb grey = skin.pixel(0, 0);
    int mismatches = 0;
    // Compares mask and picture pixel by pixel. Each pixel must be in the mask exactly when it is
    // not the corner grey, so both a grey pixel let in and a shape pixel cut off add one. A single
    // sum keeps a bad mask from reporting thousands of failures.
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x)
            mismatches += shape.contains(QPoint(x, y)) != (skin.pixel(x, y) != grey);
    QCOMPARE(mismatches, 0);

    for (const QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == form_->CoolForm1) continue;
        if (control == form_->Label1 || control == form_->Edit1) continue; // kept out of sight
        // What remains of the control's rectangle after taking away the shape would be cut off by
        // the mask, so nothing may remain.
        QVERIFY2(QRegion(control->geometry()).subtracted(shape).isEmpty(),
                 qPrintable(control->objectName()));
    }
}

void MainWindowTest::skinMovesTheWindowWithTheLeftButton_data() {
    QTest::addColumn<QString>("over"); // what the skin lies under at the point pressed
    QTest::addColumn<QPoint>("pressed");
    QTest::addColumn<Qt::MouseButton>("button");
    // How far the window must travel. The pointer goes by (40, 25) in each row, so (0, 0) means
    // the drag was ignored.
    QTest::addColumn<QPoint>("moved");
    // In the central panel, clear of every control.
    const QPoint panel(300, 150);
    QTest::addRow("left button") << "CoolForm1" << panel << Qt::LeftButton << QPoint(40, 25);
    QTest::addRow("right button") << "CoolForm1" << panel << Qt::RightButton << QPoint(0, 0);
    QTest::addRow("middle button") << "CoolForm1" << panel << Qt::MiddleButton << QPoint(0, 0);
    // Guards against the disabled product label keeping the press from the skin beneath it.
    QTest::addRow("left button on the product label")
        << "Label12" << QPoint(300, 395) << Qt::LeftButton << QPoint(40, 25);
}

// The events go where the window system would deliver them: to the control at the point.
void MainWindowTest::skinMovesTheWindowWithTheLeftButton() {
    QFETCH(QString, over);
    QFETCH(QPoint, pressed);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, moved);
    form_->move(100, 100);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    // Makes sure the pressed point still lies on the control the row names. Should the layout
    // change, the row fails here instead of quietly testing another spot.
    QVERIFY(form_->findChild<QWidget*>(over)->geometry().contains(pressed));
    // Asks the window instead of using the control named by the row: childAt passes over widgets
    // that are transparent to mouse events, so for the product label it can find the skin below.
    QWidget* target = form_->childAt(pressed);
    QVERIFY(target);
    const QPoint start = form_->pos();
    // Taken once, before the window moves. The later events are offsets from this screen point, as
    // a real pointer's would be, and don't shift along with the window.
    const QPoint pressedAt = form_->mapToGlobal(pressed);
    const auto send = [target](QEvent::Type type, QPoint global, Qt::MouseButton changed,
                               Qt::MouseButtons held) {
        // The local position is worked out anew for each event, because the window may have moved
        // since the last one and the same screen point then falls elsewhere on the target.
        QMouseEvent event(type, target->mapFromGlobal(global), global, changed, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };

    send(QEvent::MouseButtonPress, pressedAt, button, button);
    // A move changes no button, so the pressed one appears only among those held. At the release
    // it is the other way round: it is the changed button and is no longer held.
    send(QEvent::MouseMove, pressedAt + QPoint(40, 25), Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, pressedAt + QPoint(40, 25), button, Qt::NoButton);
    QCOMPARE(form_->pos(), start + moved);
}

void MainWindowTest::startUpShowsTheMainWindowCentred() {
    QVERIFY(!form_->isVisible());
    QVERIFY(!desktop_.Form2->isVisible());
    QCOMPARE(form_->Form2, desktop_.Form2.get());

    ShowMainWindow(*form_);
    QVERIFY(form_->isVisible());
    // Centred on the whole screen, not on the area left free by task bars or panels. The frame is
    // measured, not the client area.
    QCOMPARE(form_->frameGeometry().center(), form_->screen()->geometry().center());
    QVERIFY(!desktop_.Form2->isVisible());
}

void MainWindowTest::desktopIsTakenDownResultWindowFirst_data() {
    QTest::addColumn<bool>("byAssignment");
    QTest::addRow("reset") << false;
    QTest::addRow("another desktop moved in") << true;
}

// Guards against member-wise assignment, which destroyed the main window and its engine while
// the result window that reads the engine was still alive.
void MainWindowTest::desktopIsTakenDownResultWindowFirst() {
    QFETCH(bool, byAssignment);
    QStringList destroyed;
    // The names are copied into the handlers while the windows are alive, as a window is already
    // being torn down when destroyed is emitted. The order of the signals is the order of
    // destruction.
    for (QObject* window :
         {static_cast<QObject*>(desktop_.Form1.get()), static_cast<QObject*>(desktop_.Form2.get())})
        connect(window, &QObject::destroyed, this,
                [&destroyed, name = window->objectName()] { destroyed.append(name); });

    if (byAssignment)
        desktop_ = TDesktop{};
    else
        desktop_.Reset();
    // The window it pointed to is gone. cleanup doesn't use form_, and init sets it again.
    form_ = nullptr;
    QCOMPARE(destroyed, (QStringList{"Form2", "Form1"}));
    QVERIFY(!desktop_.Form1 && !desktop_.Form2);
}

void MainWindowTest::closingAnimation_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("lastTop");
    // The steps grow by one pixel: 1, 2, 3 and so on, so n moves cover n(n+1)/2. From 150, 34
    // moves reach 150 - 595 = -445, where 24 pixels of the 469 still show; the 35th reaches 150 -
    // 630 = -480 and the slide ends. A window whose bottom edge is already at 0 or above makes no
    // move.
    QTest::addRow("the window's own height") << 150 << 469 << 35 << -480;
    QTest::addRow("already above the screen") << -469 << 469 << 0 << -469;
    QTest::addRow("bottom edge one pixel down") << -468 << 469 << 1 << -469;
}

void MainWindowTest::closingAnimation() {
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, moves);
    QFETCH(int, lastTop);
    const std::vector<int> tops = SlidingCloseTops(top, height);
    QCOMPARE(static_cast<int>(tops.size()), moves);
    int previous = top;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        // The first move is one pixel and each later one is a pixel longer than the one before it.
        QCOMPARE(previous - tops[i], static_cast<int>(i) + 1);
        previous = tops[i];
    }
    QCOMPARE(previous, lastTop);
}

void MainWindowTest::closingSlidesTheWindowOffAndEnds() {
    form_->move(200, 150);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QSignalSpy closed(form_, &TForm1::Closed);

    QVERIFY(form_->close());
    // Read straight after close(), so the slide has to be complete by the time that call returns.
    // The value matches the first row of closingAnimation_data: top 150, height 469.
    QCOMPARE(form_->y(), -480);
    QVERIFY(!form_->isVisible());
    QCOMPARE(closed.count(), 1);

    // A second close request (the application closing its windows on the way out) neither
    // slides again nor ends the program twice.
    form_->move(200, 150);
    form_->close();
    QCOMPARE(form_->y(), 150);
    QCOMPARE(closed.count(), 1);
}

void MainWindowTest::dragFullWindowsIsPutBack_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QList<int>>("writtenWhileOpen");
    QTest::addColumn<QList<int>>("writtenInAll");
    QTest::addRow("off before start") << 0 << QList<int>{1} << QList<int>{1, 0};
    // On closing, the saved value is written back even when it was 1 all along, so the one write
    // in this row comes from the close, not from the start.
    QTest::addRow("on before start") << 1 << QList<int>{} << QList<int>{1};
}

void MainWindowTest::dragFullWindowsIsPutBack() {
    QFETCH(int, before);
    QFETCH(QList<int>, writtenWhileOpen);
    QFETCH(QList<int>, writtenInAll);
    // Uses its own parameters and form, since init always starts with 1 and the row needs its own
    // value. The form is declared second, so it is destroyed first.
    TRecordingSystemParameters parameters(before);
    TForm1 form(parameters);
    QCOMPARE(form.SavedDragFullWindows, before);
    QCOMPARE(parameters.DragFullWindows(), 1);
    QCOMPARE(QList<int>(parameters.Written.begin(), parameters.Written.end()), writtenWhileOpen);

    form.show();
    form.close();
    // Checked while the form still exists: closing puts the setting back, not the destructor.
    QCOMPARE(parameters.DragFullWindows(), before);
    QCOMPARE(QList<int>(parameters.Written.begin(), parameters.Written.end()), writtenInAll);
}

void MainWindowTest::closingDuringARunEndsIt() {
    // Collects the messages that would otherwise go to the error display, so a failure in the run
    // ends up in the list checked below instead of a modal box.
    TRecordedErrors errors;
    TStereogram& engine = form_->Stereogram1;
    // The maps are set on the engine directly, so the run can start without a file having to be
    // chosen.
    engine.SetDepthMap(PatternPicture(64, 48));
    engine.SetMaskMap(PatternPicture(16, 16));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QSignalSpy closed(form_, &TForm1::Closed);
    QSignalSpy finished(form_, &TForm1::RunFinished);
    QSignalSpy progress(form_->Generation, &TGenerationRun::ProgressChanged);

    form_->Button1->click();
    QVERIFY(form_->Running());
    // The click returns with the run still going, and the zero timer fires once the event loop
    // turns, so the close arrives in the middle of the run.
    QTimer::singleShot(0, form_, [this] { form_->close(); });
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, kRunTimeoutMs);
    // The count is noted at the moment of closing and compared again after the pending events have
    // been delivered. A difference would mean progress reaching a window that has already closed.
    const qsizetype reports = progress.count();
    // Anything the run had sent before it stopped.
    QCoreApplication::processEvents();

    // The run ends with the close, silently, and nothing of it arrives afterwards.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!form_->Running());
    QCOMPARE(progress.count(), reports);
    QCOMPARE(errors.Messages, QStringList());
    QVERIFY(!desktop_.Form2->isVisible());
    QVERIFY(!desktop_.Form2->Image1->Picture().HasBitmap());
}

void MainWindowTest::linksOpen_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("link");
    // The scheme has a column of its own because URL handlers are registered per scheme, without
    // the colon or slashes.
    QTest::addRow("mail") << "Label9"
                          << "mailto"
                          << "mailto:" + AuthorMailAddress();
    QTest::addRow("web") << "Label11"
                         << "http"
                         << "http://" + AuthorWebAddress();
}

void MainWindowTest::linksOpen() {
    QFETCH(QString, label);
    QFETCH(QString, scheme);
    QFETCH(QString, link);
    TLinkRecorder recorder;
    // From here on, links of this scheme go to the recorder, so no mail program or browser is
    // started by the test.
    QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));

    QTest::mouseClick(form_->findChild<TLabel*>(label), Qt::LeftButton);
    // Unregistered before the comparison, since a failing QCOMPARE returns from the function at
    // once.
    QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(recorder.Opened, QStringList{link});
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
