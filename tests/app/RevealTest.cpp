// "Revelar" in the result window: the depth recovered from the stereogram shown, beside it, off
// the window's thread, driven through the real windows.

#include "AppTestSupport.h"

#include "engine/Stereogram.h"
#include "kit/ImageBox.h"
#include "windows/MainWindow.h"
#include "windows/PictureWork.h"
#include "windows/ResultWindow.h"
#include "windows/RevealPane.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>

using namespace dotforge;
using namespace dotforge::testing;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kNear = 200;
// A picture holds a level only up to the band of levels that share its pattern width.
constexpr int kBand = 12;

// Level 0 with a raised square of kNear in the middle third.
TPicture SquareDepth() {
    TBitmap depth(kWidth, kHeight, TPixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside =
                x >= kWidth / 3 && x < 2 * kWidth / 3 && y >= kHeight / 3 && y < 2 * kHeight / 3;
            const auto level = static_cast<std::uint8_t>(inside ? kNear : 0);
            depth.SetColor(x, y, TDibColor{level, level, level});
        }
    return TPicture(std::move(depth));
}

// Noise from a linear congruential generator: nothing in it repeats along a row.
TPicture Noise() {
    TBitmap noise(kWidth, kHeight, TPixelFormat::pf24bit);
    std::uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            noise.SetColor(x, y,
                           TDibColor{static_cast<std::uint8_t>(state >> 24),
                                     static_cast<std::uint8_t>(state >> 16),
                                     static_cast<std::uint8_t>(state >> 8)});
        }
    return TPicture(std::move(noise));
}

int Level(const TImage* box, int x, int y) {
    return box->Picture().Bitmap()->GetColor(x, y).g;
}

// The middle of the square and a point of the far plane past the first pattern strip.
void ExpectSquare(const TImage* box) {
    QVERIFY(box->Picture().HasBitmap());
    QCOMPARE(box->Picture().Width(), kWidth);
    QVERIFY2(std::abs(Level(box, kWidth / 2, kHeight / 2) - kNear) <= kBand,
             qPrintable(QString::number(Level(box, kWidth / 2, kHeight / 2))));
    QVERIFY2(Level(box, 3 * kWidth / 4, kHeight / 6) <= kBand,
             qPrintable(QString::number(Level(box, 3 * kWidth / 4, kHeight / 6))));
}

} // namespace

class RevealTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void revealsTheRunsDepthBesideIt_data();
    void revealsTheRunsDepthBesideIt();
    void theNewestPictureWins();
    void aPictureThatDoesNotRepeatIsReported();

  private:
    // Generar with the square as the depth picture.
    void Generate();

    TShownDesktop shown_;
    TForm1* form_ = nullptr;
    TForm2* result_ = nullptr;
};

void RevealTest::init() {
    const bool active = shown_.Show();
    form_ = shown_.Desktop.Form1.get();
    result_ = shown_.Desktop.Form2.get();
    QVERIFY(active);
    TypeAndLeave(form_->Edit6, QString::number(kWidth));
    TypeAndLeave(form_->Edit7, QString::number(kHeight));
    form_->Stereogram1.SetDepthMap(SquareDepth());
}

void RevealTest::cleanup() {
    shown_.Close();
}

void RevealTest::Generate() {
    QSignalSpy finished(form_, &TForm1::RunFinished);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages, QStringList());
    QVERIFY(result_->isVisible());
}

void RevealTest::revealsTheRunsDepthBesideIt_data() {
    QTest::addColumn<int>("kindItem");
    QTest::addColumn<bool>("crossEyed");
    QTest::addRow("fast random dots") << 0 << false;
    QTest::addRow("textured random dots, oversampled") << 1 << false;
    QTest::addRow("cross-eyed") << 0 << true;
}

void RevealTest::revealsTheRunsDepthBesideIt() {
    QFETCH(int, kindItem);
    QFETCH(bool, crossEyed);
    ClickItem(form_->RadioGroup1, kindItem);
    if (crossEyed) form_->CrossEyed1->trigger();
    Generate();
    const int pictureWidth = result_->Image1->width();

    QSignalSpy revealed(result_, &TForm2::Revealed);
    result_->Reveal1->trigger();
    QVERIFY(result_->Reveal1->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(revealed.count(), 1, kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages, QStringList());
    const TImage* box = result_->RevealPane->Box();
    QVERIFY(box->isVisible());
    // Beside the picture, at its size: the window has grown by the picture's width.
    QCOMPARE(result_->Image1->width(), pictureWidth);
    QCOMPARE(box->geometry(), result_->Image1->geometry().translated(pictureWidth, 0));
    ExpectSquare(box);

    result_->Reveal1->trigger();
    QVERIFY(!box->isVisible());
    QCOMPARE(result_->width(), pictureWidth);
}

// With "Revelar" on, each new result is revealed; one arriving while another is being revealed
// takes its place, so the depth shown is never older than the picture.
void RevealTest::theNewestPictureWins() {
    result_->Reveal1->trigger();
    TStereogram flat;
    flat.SetWidth(kWidth);
    flat.SetHeight(kHeight);
    flat.SetStereoType(TStereoGramType::sgtFastRandomDot);
    TBitmap level0(kWidth, kHeight, TPixelFormat::pf24bit);
    flat.SetDepthMap(TPicture(std::move(level0)));
    QVERIFY(flat.Generate());
    QSignalSpy revealed(result_, &TForm2::Revealed);
    result_->SetRevealRequest(reveal::RevealRequestFor(flat.Settings()));
    result_->SetResult(flat.ResultPicture(), 72);
    ClickItem(form_->RadioGroup1, 0);
    Generate();
    QTRY_VERIFY_WITH_TIMEOUT(revealed.count() >= 1 && !result_->RevealPane->Work()->Running(),
                             kRunTimeoutMs);
    QTest::qWait(50);
    QCOMPARE(shown_.Errors->Messages, QStringList());
    ExpectSquare(result_->RevealPane->Box());
}

void RevealTest::aPictureThatDoesNotRepeatIsReported() {
    QSignalSpy revealed(result_, &TForm2::Revealed);
    result_->SetResult(Noise(), 72);
    result_->Reveal1->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(revealed.count(), 1, kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages.size(), 1);
    QVERIFY2(shown_.Errors->Messages.front().startsWith("No se puede revelar esta imagen"),
             qPrintable(shown_.Errors->Messages.front()));
    QVERIFY(!result_->RevealPane->Box()->Picture().HasBitmap());
}

QTEST_MAIN(RevealTest)
#include "RevealTest.moc"
