// The platform layer under the windows: the Mask2 block, the error display, the gauge, and the
// control behaviours the main window's handlers rely on.

#include "AppTestSupport.h"

#include "kit/Application.h"
#include "kit/Controls.h"
#include "kit/CoolForm.h"
#include "kit/Gauge.h"
#include "kit/RadioGroup.h"
#include "kit/Translations.h"
#include "region/RegionData.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace dotforge;
using namespace dotforge::testing;

using TBytes = std::vector<std::uint8_t>;
// Lets these types travel through QVariant, which is how Qt Test passes table columns to QFETCH.
// Both must be declared before the first addColumn that uses them.
Q_DECLARE_METATYPE(TBytes)
Q_DECLARE_METATYPE(std::optional<dotforge::TRegionData>)

namespace {

// A resource that can't be opened gives an empty block. skinRegionIsStoredAsItsBands checks the
// size before reading any field, so it fails there without indexing past the end.
TBytes SkinMask2() {
    QFile file(QStringLiteral(":/skin/skin.mask2"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return TBytes(bytes.begin(), bytes.end());
}

// A two-band region: one rectangle above two.
TRegionData SmallRegion() {
    // Bounds first, then the rectangles, each as left, top, right, bottom with the last two
    // exclusive. The upper band spans y 2 to 10, and the two rectangles of the lower band share y
    // 10 to 20.
    return {{1, 2, 30, 20}, {{5, 2, 25, 10}, {1, 10, 10, 20}, {20, 10, 30, 20}}};
}

// Works on its own copy and overwrites four bytes, lowest first: 81 becomes 51 00 00 00 in hex.
// The offset is not checked, so four bytes must follow it in the block.
TBytes Patched(TBytes bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
  public:
    int Count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Count;
        // Returning false lets the event go on to the widget, which still paints itself.
        return false;
    }
};

// An object whose every posted event fails, as a faulty event handler would.
class TThrowingObject : public QObject {
  public:
    bool event(QEvent* event) override {
        // Events of other types are handled normally, so the object fails just for the events the
        // test posts.
        if (event->type() == QEvent::User) throw std::runtime_error("event handler failed");
        return QObject::event(event);
    }
};

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    void mask2RoundTrip_data();
    void mask2RoundTrip();
    void mask2Refused_data();
    void mask2Refused();
    void skinRegionIsStoredAsItsBands();
    void errorDisplay_data();
    void errorDisplay();
    void defaultErrorDisplayIsAnErrorBox();
    void exceptionLeavingAnEventGoesToTheDisplay();
    void gaugeClampsAndRepaintsAtOnce_data();
    void gaugeClampsAndRepaintsAtOnce();
    void radioGroupClicksOnlyOnChange();
    void radioGroupIsOneTabStopAtItsSelection();
    void disabledRadioGroupTextsStayReadable_data();
    void disabledRadioGroupTextsStayReadable();
    void standardDialogsSpeakSpanish();
    void trackBarReportsChangesAndMovements();
    void editReportsLeavingIt();
};

void PlatformTest::mask2RoundTrip_data() {
    QTest::addColumn<std::optional<TRegionData>>("region");
    QTest::addRow("no region") << std::optional<TRegionData>();
    QTest::addRow("empty region") << std::optional<TRegionData>(TRegionData{});
    QTest::addRow("two bands") << std::optional<TRegionData>(SmallRegion());
    // No region at all and a region without rectangles are separate rows, because reading back
    // must keep the two apart.
    QTest::addRow("the skin's region") << ReadMask2(SkinMask2());
}

void PlatformTest::mask2RoundTrip() {
    QFETCH(std::optional<TRegionData>, region);
    const TBytes block = WriteMask2(region);
    QCOMPARE(ReadMask2(block), region);
    // The comparison above shows that the region survives; this one shows that the bytes do too,
    // so loading and saving again doesn't alter a block.
    QCOMPARE(WriteMask2(ReadMask2(block)), block);
    // The byte count covers exactly what follows it.
    QCOMPARE(block[0] | block[1] << 8, static_cast<int>(block.size()) - 4);
}

void PlatformTest::mask2Refused_data() {
    QTest::addColumn<TBytes>("block");
    const TBytes good = WriteMask2(SmallRegion()); // 4 + 32 + 3 x 16 bytes
    // This block and the one with a trailing byte keep the count of 80 while 79 and 81 bytes
    // follow it. The patched counts of 81 and 79 test the same mismatch from the other side.
    const TBytes truncated(good.begin(), good.end() - 1);
    TBytes trailing = good;
    trailing.push_back(0);

    QTest::addRow("shorter than the count") << TBytes{0x10, 0x00};
    QTest::addRow("count beyond the data") << Patched(good, 0, 81);
    QTest::addRow("count short of the data") << Patched(good, 0, 79);
    QTest::addRow("data cut short") << truncated;
    QTest::addRow("bytes after the data") << trailing;
    // The count of 16 agrees with the 16 bytes that follow, so the block has to be refused for
    // holding less than a 32-byte header.
    QTest::addRow("header cut short") << Patched(TBytes(4 + 16, 0), 0, 16);
    QTest::addRow("header size not 32") << Patched(good, 4, 36);
    QTest::addRow("not rectangles") << Patched(good, 8, 2);
    QTest::addRow("one rectangle too many") << Patched(good, 12, 4);
    // 0x10000003 x 16 is 0x100000030, which cut to 32 bits is 48, exactly the data size of the
    // good block. A check that multiplies in 32 bits would accept it and go on to read far past
    // the data.
    QTest::addRow("rectangle count that wraps") << Patched(good, 12, 0x10000003);
    QTest::addRow("huge rectangle count") << Patched(good, 12, 0xFFFFFFFF);
    QTest::addRow("data size not 16 per rectangle") << Patched(good, 16, 47);
    // Skips the count, the header and the first rectangle, then two fields of the second, to reach
    // its right edge. {1, 10, 10, 20} becomes {1, 10, 0, 20}.
    QTest::addRow("inverted rectangle") << Patched(good, 4 + 32 + 16 + 8, 0); // right < left
}

void PlatformTest::mask2Refused() {
    QFETCH(TBytes, block);
    QVERIFY_THROWS_EXCEPTION(EMask2Error, ReadMask2(block));
}

void PlatformTest::skinRegionIsStoredAsItsBands() {
    const TBytes block = SkinMask2();
    // Puts four bytes together, lowest first. Offsets are from the start of the block, so header
    // fields are written as 4 plus their place in the header.
    const auto field = [&block](std::size_t offset) {
        return block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 |
               block[offset + 3] << 24;
    };
    QCOMPARE(block.size(), std::size_t{4 + 2016});
    // The three numbers must agree: 124 rectangles of 16 bytes make 1984, and the 32-byte header
    // brings that to 2016.
    QCOMPARE(field(0), 2016);      // byte count N
    QCOMPARE(field(4 + 8), 124);   // rectangles
    QCOMPARE(field(4 + 12), 1984); // bytes of rectangles
    const std::optional<TRegionData> region = ReadMask2(block);
    QVERIFY(region);
    QCOMPARE(region->Bounds, (TRegionRect{4, 0, 650, 464}));
    // Horizontal bands, top to bottom, and no more of them than the shape needs: QRegion's own
    // banding of the same shape has the same rectangles.
    const QRegion shape = ToQRegion(*region);
    QCOMPARE(shape.rectCount(), 124);
    int i = 0;
    // QRegion yields its rectangles from top to bottom and, within a band, from left to right, so
    // the same index in the stored list must hold the same rectangle. The count checked above
    // keeps the two in step.
    for (const QRect& band : shape) {
        const TRegionRect& stored = region->Rects[static_cast<std::size_t>(i++)];
        QCOMPARE(
            QRect(stored.Left, stored.Top, stored.Right - stored.Left, stored.Bottom - stored.Top),
            band);
    }
}

void PlatformTest::errorDisplay_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::addRow("error with a message") << 0 << QStringList{QStringLiteral("DepthMap is empty")};
    QTest::addRow("not a standard exception") << 1 << QStringList{QStringLiteral("Unknown error")};
}

void PlatformTest::errorDisplay() {
    QFETCH(int, kind);
    QFETCH(QStringList, shown);
    TRecordedErrors errors;
    // Kind 0 throws a standard exception, whose own text is shown. The other throws an int, which
    // carries no text and so gets the fixed message. In both cases RunHandler must return
    // normally, or the comparison is never reached.
    RunHandler([kind] {
        if (kind == 0) throw std::runtime_error("DepthMap is empty");
        throw 42;
    });
    QCOMPARE(errors.Messages, shown);
}

void PlatformTest::defaultErrorDisplayIsAnErrorBox() {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box blocks inside RunHandler, so the look at it is queued beforehand and runs in the
    // box's own event loop. Accepting the box is what lets RunHandler return. If no box is up, the
    // strings stay empty and the comparisons fail.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    RunHandler([] { throw std::runtime_error("Floating point division by zero"); });
    QCOMPARE(text, QStringLiteral("Floating point division by zero"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QGuiApplication::applicationDisplayName());
}

void PlatformTest::exceptionLeavingAnEventGoesToTheDisplay() {
    TRecordedErrors errors;
    TThrowingObject target;
    // Posted, not sent, so the handler runs from within the event loop, and the exception has to
    // be caught there for the second event to be delivered.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // Both events were delivered: the first failure did not stop the event loop.
    QCOMPARE(errors.Messages, QStringList(2, QStringLiteral("event handler failed")));
}

void PlatformTest::gaugeClampsAndRepaintsAtOnce_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("repaints");
    QTest::addRow("unchanged") << 0 << 0 << 0;
    // Clamped to 0, which the gauge already shows, so there is nothing to repaint. The clamped
    // value decides, not the one passed in.
    QTest::addRow("below the range") << -5 << 0 << 0;
    QTest::addRow("within the range") << 42 << 42 << 1;
    QTest::addRow("above the range") << 250 << 100 << 1;
}

void PlatformTest::gaugeClampsAndRepaintsAtOnce() {
    QFETCH(int, value);
    QFETCH(int, shown);
    QFETCH(int, repaints);
    TGauge gauge;
    gauge.resize(97, 21);
    gauge.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    TPaintCounter counter;
    // Installed after the window is exposed, so the first paint is not counted.
    gauge.installEventFilter(&counter);

    gauge.SetProgress(value);
    // Counted before any event processing: a run holds the event loop.
    QCOMPARE(counter.Count, repaints);
    QCOMPARE(gauge.Progress(), shown);

    // Grabbing the widget paints it again, so this has to come after the count has been checked.
    const QImage image = gauge.grab().toImage();
    // A 97-pixel gauge has a one-pixel border on each side, leaving 95 for the bar. At 42 the bar
    // covers 95 x 42 / 100 = 39 pixels and ends before x = 40, so x = 41 must be white. The
    // conditions below leave out pixels that can't be tested: at 0 there is no bar at x = 2, and
    // at 100 the next pixel would be 97, outside the image.
    const int barEnd = 1 + 95 * shown / 100;
    if (shown > 2) QCOMPARE(QColor(image.pixel(2, 2)), QColor(Qt::black));
    if (shown < 98) QCOMPARE(QColor(image.pixel(barEnd + 1, 2)), QColor(Qt::white));
}

void PlatformTest::radioGroupClicksOnlyOnChange() {
    TRadioGroup group(QStringLiteral("Blur"), {"No", "Suave", "Medio", "Fuerte"}, 1);
    group.resize(73, 85);
    group.show();
    QSignalSpy clicks(&group, &TRadioGroup::Click);

    // A change made in code counts as a click just as one made with the mouse does; choosing the
    // current item again does not, either way.
    group.SetItemIndex(2);
    QCOMPARE(clicks.count(), 1);
    group.SetItemIndex(2);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(group.Buttons()[1], Qt::LeftButton);
    QCOMPARE(group.ItemIndex(), 1);
    QCOMPARE(clicks.count(), 2);
    QTest::mouseClick(group.Buttons()[1], Qt::LeftButton);
    QCOMPARE(clicks.count(), 2);
    // An index of -1 clears the selection. It is a change like any other, so it clicks too, and
    // afterwards no button may stay checked.
    group.SetItemIndex(-1);
    QCOMPARE(clicks.count(), 3);
    for (const QRadioButton* button : group.Buttons())
        QVERIFY(!button->isChecked());
}

void PlatformTest::disabledRadioGroupTextsStayReadable_data() {
    QTest::addColumn<QColor>("background");
    // The skin's two group colours, and white as a check that a readable grey stays as it is.
    QTest::addRow("kind group") << QColor(0x8D, 0xD6, 0xDC);
    QTest::addRow("other groups") << QColor(0x99, 0xD0, 0xD7);
    QTest::addRow("white") << QColor(Qt::white);
}

// Guards against greyed captions that vanish on the skin while a run is in progress.
void PlatformTest::disabledRadioGroupTextsStayReadable() {
    QFETCH(QColor, background);
    TRadioGroup group(QStringLiteral("Blur"), {"No", "Suave"}, 1);
    group.SetColor(background);
    group.setEnabled(false);
    const QColor enabledText = group.palette().color(QPalette::Active, QPalette::WindowText);
    for (const QWidget* widget :
         {static_cast<const QWidget*>(&group), static_cast<const QWidget*>(group.Buttons()[0])}) {
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            const QColor disabled = widget->palette().color(QPalette::Disabled, role);
            // The disabled colour has to keep a contrast of at least 4.5 with the background and
            // still differ from the enabled one, so the text stays readable but visibly greyed.
            // Caption and items are checked separately because each widget has its own palette.
            QVERIFY2(Contrast(disabled, background) >= 4.5, qPrintable(disabled.name()));
            QVERIFY(disabled != enabledText);
        }
    }
}

void PlatformTest::standardDialogsSpeakSpanish() {
    // Has to come before the button box is built, which fetches its standard button texts as it
    // creates the buttons.
    QVERIFY(InstallSpanishTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes);
    // The ampersand marking the shortcut letter is removed, so the check doesn't depend on which
    // letter the translation picks.
    QCOMPARE(buttons.button(QDialogButtonBox::Open)->text().remove(QLatin1Char('&')),
             QStringLiteral("Abrir"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Cancelar"));
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')),
             QStringLiteral("Sí"));
}

void PlatformTest::radioGroupIsOneTabStopAtItsSelection() {
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* group = new TRadioGroup(QStringLiteral("Suavizado"), {"1", "2", "3", "4"}, 2, &window);
    group->setGeometry(0, 30, 77, 84);
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    after->move(0, 120);
    // Moves the selection away from the index given at construction, so the test fails if the tab
    // stop stays at the initial item instead of following the selection.
    group->SetItemIndex(3);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();

    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), group->Buttons()[3]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
}

void PlatformTest::trackBarReportsChangesAndMovements() {
    TTrackBar bar(1, 99, 50);
    bar.resize(113, 21);
    bar.show();
    QSignalSpy changes(&bar, &TTrackBar::Change);

    // The range is 1 to 99, so 150 becomes 99, one change from 50. Asking for 99 again changes
    // nothing and is not reported.
    bar.SetPosition(150);
    QCOMPARE(bar.Position(), 99);
    QCOMPARE(changes.count(), 1);
    bar.SetPosition(99);
    QCOMPARE(changes.count(), 1);
    // A movement that cannot go further still counts as one.
    QTest::keyClick(&bar, Qt::Key_Right);
    QCOMPARE(bar.Position(), 99);
    QCOMPARE(changes.count(), 2);
    QTest::keyClick(&bar, Qt::Key_Left);
    QCOMPARE(bar.Position(), 98);
    QCOMPARE(changes.count(), 3);
}

void PlatformTest::editReportsLeavingIt() {
    QWidget window;
    auto* edit = new TEdit(QStringLiteral("14"), &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy exits(edit, &TEdit::Exit);

    edit->setFocus();
    edit->setText(QStringLiteral("20"));
    // Setting the text is not reported as an exit; that comes once, when the focus moves on.
    QCOMPARE(exits.count(), 0);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(exits.count(), 1);
}

// Creates the application as TApplication, where QTEST_MAIN would make a plain QApplication. Qt
// doesn't catch exceptions that leave an event handler, so under a plain one the failure posted in
// exceptionLeavingAnEventGoesToTheDisplay would not reach the display.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlatformTest.moc"
