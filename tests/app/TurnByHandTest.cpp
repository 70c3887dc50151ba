// Turning the model or text of the depth box by hand: drag, Shift-drag, wheel, double-click and a
// plain click, driven on the real box; the views are read back from the depth source and the
// engine, the pictures compared with the scene layer's.

#include "AppTestSupport.h"

#include "engine/Stereogram.h"
#include "kit/FileDialogs.h"
#include "kit/ImageBox.h"
#include "scene/ModelFile.h"
#include "testsupport/SamePixels.h"
#include "windows/MainWindow.h"
#include "windows/PictureWork.h"
#include "windows/ResultWindow.h"
#include "windows/SceneDialogs.h"
#include "windows/SharedVertices.h"

#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using namespace dotforge;
using namespace dotforge::testing;

class TurnByHandTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void dragTurnsTheModel_data();
    void dragTurnsTheModel();
    void wheelChangesTheFill();
    void doubleClickPutsItBack();
    void clickWithoutMovingOpensTheDialog();
    void turnDialogShowsTheAnglesReached();
    void textTurnsToo();
    void livePreviewFollowsAtOnce();
    void quickWhileMovingFullAtTheRelease();
    void closingWhileTurning();
    void sharedVerticesDrawTheSame();

  private:
    void LoadModel();
    // Drags on the depth box from its middle by moved, then waits for the last view drawn.
    void Drag(QPoint moved, Qt::KeyboardModifiers modifiers = {});
    // The held mouse moves from the box's middle by moved, in steps, as a hand moves: each step
    // is a view asked for while others are drawn.
    void MoveHeld(QPoint moved, Qt::KeyboardModifiers modifiers = {});
    void WaitForViews();
    // Until no view, preview run or quiet period is left.
    void WaitForPreview();

    TShownDesktop shown_;
    TForm1* form_ = nullptr;
    int dialogsOpened_ = 0;
};

void TurnByHandTest::init() {
    const bool active = shown_.Show();
    form_ = shown_.Desktop.Form1.get();
    QVERIFY(active);
    dialogsOpened_ = 0;
}

void TurnByHandTest::cleanup() {
    shown_.Close();
}

void TurnByHandTest::LoadModel() {
    form_->DropFile(*form_->Image2, Sample("trefoil.obj"));
    QSignalSpy made(form_, &TForm1::DepthMade);
    QVERIFY(made.wait(kRunTimeoutMs));
    QCOMPARE(shown_.Errors->Messages, QStringList());
    QVERIFY(form_->Model());
    // From here on, a dialog opened by the box is counted, not run.
    form_->OpenDialog1->SetRunner([this](TFileDialog&) {
        ++dialogsOpened_;
        return false;
    });
}

void TurnByHandTest::WaitForViews() {
    QTRY_VERIFY_WITH_TIMEOUT(!form_->findChild<TPictureWork*>("Turning")->Running(), kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

void TurnByHandTest::WaitForPreview() {
    QTRY_VERIFY_WITH_TIMEOUT(!form_->findChild<TPictureWork*>("Turning")->Running() &&
                                 !form_->Running() && !form_->PreviewTimer->isActive(),
                             kRunTimeoutMs);
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

void TurnByHandTest::MoveHeld(QPoint moved, Qt::KeyboardModifiers modifiers) {
    const QPoint middle = form_->Image2->rect().center();
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(middle + moved * step / 4),
                         form_->Image2->mapToGlobal(QPointF(middle + moved * step / 4)),
                         Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(form_->Image2, &move);
    }
}

void TurnByHandTest::Drag(QPoint moved, Qt::KeyboardModifiers modifiers) {
    const QPoint middle = form_->Image2->rect().center();
    QTest::mousePress(form_->Image2, Qt::LeftButton, modifiers, middle);
    MoveHeld(moved, modifiers);
    QTest::mouseRelease(form_->Image2, Qt::LeftButton, modifiers, middle + moved);
    WaitForViews();
}

void TurnByHandTest::dragTurnsTheModel_data() {
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    QTest::addRow("across: yaw") << QPoint(40, 0) << false << 20.0 << 0.0 << 0.0;
    QTest::addRow("down: pitch") << QPoint(0, 30) << false << 0.0 << 15.0 << 0.0;
    QTest::addRow("both") << QPoint(-20, 10) << false << -10.0 << 5.0 << 0.0;
    QTest::addRow("across with Shift: roll") << QPoint(40, 30) << true << 0.0 << 0.0 << 20.0;
    // Past half a turn the angle comes round the other way, as the turn dialog takes it.
    QTest::addRow("past half a turn") << QPoint(400, 0) << false << -160.0 << 0.0 << 0.0;
}

void TurnByHandTest::dragTurnsTheModel() {
    QFETCH(QPoint, moved);
    QFETCH(bool, shift);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(double, roll);
    LoadModel();
    Drag(moved, shift ? Qt::ShiftModifier : Qt::NoModifier);
    const scene::TModelView view = form_->ModelView();
    QCOMPARE(view.yaw, yaw);
    QCOMPARE(view.pitch, pitch);
    QCOMPARE(view.roll, roll);
    // The box and the engine hold that view's picture.
    const scene::TModel model = scene::LoadModelFile(Sample("trefoil.obj").toStdString());
    QVERIFY(SamePixels(scene::ModelDepthPicture(model, form_->Stereogram1.Width(),
                                                form_->Stereogram1.Height(), view, {}),
                       *form_->Image2->Picture().Bitmap()));
    QCOMPARE(form_->Stereogram1.DepthMap().Bitmap(), form_->Image2->Picture().Bitmap());
    // A drag is no click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QCOMPARE(dialogsOpened_, 0);
}

void TurnByHandTest::wheelChangesTheFill() {
    LoadModel();
    const double before = form_->ModelView().fill;
    const QPointF at = form_->Image2->rect().center();
    QWheelEvent wheel(at, form_->Image2->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form_->Image2, &wheel);
    WaitForViews();
    QCOMPARE(form_->ModelView().fill, before * 1.1);
}

void TurnByHandTest::doubleClickPutsItBack() {
    LoadModel();
    const TBitmap* straight = form_->Image2->Picture().Bitmap();
    const QImage asLoaded = ToQImage(*straight);
    Drag(QPoint(40, 20));
    QVERIFY(form_->ModelView().yaw != 0);
    QTest::mouseDClick(form_->Image2, Qt::LeftButton);
    WaitForViews();
    QCOMPARE(form_->ModelView().yaw, 0.0);
    QCOMPARE(form_->ModelView().pitch, 0.0);
    QCOMPARE(ToQImage(*form_->Image2->Picture().Bitmap()), asLoaded);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QCOMPARE(dialogsOpened_, 0);
}

void TurnByHandTest::clickWithoutMovingOpensTheDialog() {
    LoadModel();
    QTest::mouseClick(form_->Image2, Qt::LeftButton);
    QTRY_COMPARE(dialogsOpened_, 1);
    QCOMPARE(form_->ModelView().yaw, 0.0);
}

void TurnByHandTest::turnDialogShowsTheAnglesReached() {
    LoadModel();
    Drag(QPoint(40, 20));
    double shownYaw = 0;
    double shownPitch = 0;
    form_->DialogRunner = [&](QDialog& dialog) {
        auto* turn = qobject_cast<TTurnDialog*>(&dialog);
        if (!turn) return false;
        shownYaw = turn->YawBox->value();
        shownPitch = turn->PitchBox->value();
        return false;
    };
    form_->TurnModel1->trigger();
    QCOMPARE(shownYaw, 20.0);
    QCOMPARE(shownPitch, 10.0);
}

void TurnByHandTest::textTurnsToo() {
    form_->DialogRunner = [](QDialog& dialog) {
        auto* text = qobject_cast<TTextDialog*>(&dialog);
        if (!text) return false;
        text->TextEdit->setPlainText(QStringLiteral("3D"));
        return true;
    };
    form_->Text3D1->trigger();
    QSignalSpy made(form_, &TForm1::DepthMade);
    QVERIFY(made.wait(kRunTimeoutMs));
    const QImage flat = ToQImage(*form_->Image2->Picture().Bitmap());
    Drag(QPoint(60, 0));
    QCOMPARE(form_->ModelView().yaw, 30.0);
    QVERIFY(ToQImage(*form_->Image2->Picture().Bitmap()) != flat);
    QTest::mouseDClick(form_->Image2, Qt::LeftButton);
    WaitForViews();
    QCOMPARE(ToQImage(*form_->Image2->Picture().Bitmap()), flat);
}

// The preview's quiet period is for typing; a turned view starts a run as soon as it is drawn.
void TurnByHandTest::livePreviewFollowsAtOnce() {
    LoadModel();
    ClickItem(form_->RadioGroup1, 0); // random dots: no texture needed
    form_->LivePreview1->trigger();
    form_->PreviewTimer->stop();
    QSignalSpy started(form_, &TForm1::PreviewStarted);
    QSignalSpy turned(form_, &TForm1::DepthTurned);
    QObject::connect(form_, &TForm1::DepthTurned, form_, [&] {
        // Checked inside the handler, before any timer could have run: a run has started, or
        // the one still making the view before goes on, and the newest view follows it.
        QVERIFY(form_->Running());
    });
    Drag(QPoint(30, 0));
    QVERIFY(turned.count() >= 1);
    WaitForPreview();
    QVERIFY(started.count() >= 1);
    QVERIFY(started.count() <= turned.count());
}

// While the mouse moves, the box and the preview follow with quick pictures (one sample a pixel);
// the release draws the view once more at full quality, and the last result shown is made of
// it, as the classic outputs are.
void TurnByHandTest::quickWhileMovingFullAtTheRelease() {
    LoadModel();
    form_->DropFile(*form_->Image3, Sample("stone.png")); // textured: the same picture every run
    form_->LivePreview1->trigger();
    WaitForPreview();
    const QPoint middle = form_->Image2->rect().center();
    QTest::mousePress(form_->Image2, Qt::LeftButton, {}, middle);
    MoveHeld(QPoint(40, 10));
    WaitForPreview();
    const scene::TModelView view = form_->ModelView();
    QCOMPARE(view.yaw, 20.0);
    const int width = form_->Stereogram1.Width();
    const int height = form_->Stereogram1.Height();
    const scene::TModel model = scene::LoadModelFile(Sample("trefoil.obj").toStdString());
    QVERIFY(SamePixels(scene::ModelDepthPicture(model, width, height, view, {.supersample = 1}),
                       *form_->Image2->Picture().Bitmap()));

    QSignalSpy turned(form_, &TForm1::DepthTurned);
    QTest::mouseRelease(form_->Image2, Qt::LeftButton, {}, middle + QPoint(40, 10));
    WaitForPreview();
    QCOMPARE(turned.count(), 1);
    QCOMPARE(form_->ModelView().yaw, view.yaw);
    const TBitmap full = scene::ModelDepthPicture(model, width, height, view, {});
    QVERIFY(SamePixels(full, *form_->Image2->Picture().Bitmap()));
    QCOMPARE(form_->Stereogram1.DepthMap().Bitmap(), form_->Image2->Picture().Bitmap());
    TStereogramSettings settings = form_->Stereogram1.Settings();
    settings.DepthMap = TPicture(full);
    TStereogram reference(settings);
    QVERIFY(reference.Generate());
    const ::testing::AssertionResult same =
        SamePixels(reference.ResultPicture(), shown_.Desktop.Form2->Image1->Picture());
    QVERIFY2(same, same.message());
}

// Nothing turned by hand reaches the box once the window has closed, and nothing is left
// drawing.
void TurnByHandTest::closingWhileTurning() {
    LoadModel();
    const TBitmap* before = form_->Image2->Picture().Bitmap();
    QSignalSpy turned(form_, &TForm1::DepthTurned);
    QTest::mousePress(form_->Image2, Qt::LeftButton, {}, form_->Image2->rect().center());
    MoveHeld(QPoint(40, 10));
    form_->close();
    QVERIFY(!form_->findChild<TPictureWork*>("Turning")->Running());
    QTest::qWait(200);
    QCOMPARE(turned.count(), 0);
    QCOMPARE(form_->Image2->Picture().Bitmap(), before);
    QCOMPARE(shown_.Errors->Messages, QStringList());
}

// A file that repeats each vertex for every triangle (as STL does) is turned from one copy of
// each position; the pictures are the same to the bit.
void TurnByHandTest::sharedVerticesDrawTheSame() {
    const scene::TModel shared = scene::LoadModelFile(Sample("trefoil.obj").toStdString());
    scene::TModel repeated;
    for (const auto& triangle : shared.mesh.triangles) {
        std::array<std::uint32_t, 3> own{};
        for (int corner = 0; corner < 3; ++corner) {
            own[corner] = static_cast<std::uint32_t>(repeated.mesh.vertices.size());
            repeated.mesh.vertices.push_back(shared.mesh.vertices[triangle[corner]]);
        }
        repeated.mesh.triangles.push_back(own);
    }
    // 0 and -0 are drawn alike but kept apart: only equal bits are one position.
    repeated.mesh.vertices.push_back({-0.0F, 0, 0});
    repeated.mesh.vertices.push_back({0, 0, 0});
    repeated.mesh.triangles.push_back(
        {static_cast<std::uint32_t>(repeated.mesh.vertices.size() - 2),
         static_cast<std::uint32_t>(repeated.mesh.vertices.size() - 1), 0});
    const scene::TModel welded = WithSharedVertices(repeated);
    QVERIFY(welded.mesh.vertices.size() < repeated.mesh.vertices.size());
    QCOMPARE(welded.mesh.triangles.size(), repeated.mesh.triangles.size());
    const auto kept = [&welded](bool negative) {
        return std::ranges::any_of(welded.mesh.vertices, [negative](const scene::TVec3f& v) {
            return v.x == 0 && std::signbit(v.x) == negative && v.y == 0 && v.z == 0;
        });
    };
    QVERIFY(kept(true) && kept(false));
    for (const scene::TModelView& view :
         {scene::TModelView{}, scene::TModelView{.yaw = 35, .pitch = -20, .roll = 10}})
        QVERIFY(SamePixels(scene::ModelDepthPicture(repeated, 320, 240, view, {}),
                           scene::ModelDepthPicture(welded, 320, 240, view, {})));
}

QTEST_MAIN(TurnByHandTest)
#include "TurnByHandTest.moc"
