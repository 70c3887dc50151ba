// The geometry window: opened from the main window's context menu, it draws the settings'
// geometry and follows them as they change. The values it plots are checked against the
// engine's own resolution of the main window's settings.

#include "AppTestSupport.h"

#include "engine/Resolution.h"
#include "windows/GeometryWindow.h"
#include "windows/MainWindow.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <variant>

using namespace dotforge;
using namespace dotforge::testing;

namespace {

const plot::TPath* Named(const plot::TDrawing& drawing, const std::string& name) {
    for (const plot::TShape& shape : drawing.shapes)
        if (const auto* path = std::get_if<plot::TPath>(&shape); path && path->name == name)
            return path;
    return nullptr;
}

// The curve's values are the engine's table, and its points stand at heights in proportion to
// them, the far end and the near end at their own values.
void CheckPlottedTable(const plot::TDrawing& drawing, const TStereogramSettings& settings) {
    const TResolution resolution = ResolveAsIs(settings);
    QVERIFY(!resolution.failure);
    const auto& table = resolution.geometry.SeparationTable;
    const plot::TPath* curve = Named(drawing, "separation");
    QVERIFY(curve != nullptr);
    QCOMPARE(curve->values, std::vector<std::int32_t>(table.begin(), table.end()));
    QCOMPARE(curve->points.size(), table.size());
    const int low = int(std::min_element(table.begin(), table.end()) - table.begin());
    const int high = int(std::max_element(table.begin(), table.end()) - table.begin());
    QVERIFY(table[high] > table[low]);
    const double perPixel =
        (curve->points[low].y - curve->points[high].y) / double(table[high] - table[low]);
    QVERIFY(perPixel > 0);
    for (std::size_t level = 0; level < table.size(); ++level)
        QVERIFY2(std::abs(curve->points[low].y - curve->points[level].y -
                          perPixel * (table[level] - table[low])) < 1e-6,
                 qPrintable(QString::number(level)));
}

} // namespace

class GeometryWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void opensFromTheMenuAndFollowsTheSettings();
    void marksAnUnviewableSetting();
    void paintsTheDrawing();

  private:
    TGeometryWindow* Open();

    TShownDesktop shown_;
    TForm1* form_ = nullptr;
};

void GeometryWindowTest::init() {
    QVERIFY(shown_.Show());
    form_ = shown_.Desktop.Form1.get();
}

void GeometryWindowTest::cleanup() {
    shown_.Close();
    form_ = nullptr;
}

TGeometryWindow* GeometryWindowTest::Open() {
    auto* item = form_->PopupMenu1->findChild<QAction*>(QStringLiteral("Geometry1"));
    if (item == nullptr) return nullptr;
    item->trigger();
    return form_->findChild<TGeometryWindow*>();
}

void GeometryWindowTest::opensFromTheMenuAndFollowsTheSettings() {
    TGeometryWindow* window = Open();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Geometría"));
    CheckPlottedTable(window->Drawing(), form_->Stereogram1.Settings());

    // A second time brings the same window forward.
    QCOMPARE(Open(), window);
    QCOMPARE(form_->findChildren<TGeometryWindow*>().size(), 1);

    QSignalSpy redrawn(window, &TGeometryWindow::Redrawn);
    const std::vector<std::int32_t> before = Named(window->Drawing(), "separation")->values;
    // The settings are typed in the main window, as a user does with the geometry window open.
    QApplication::setActiveWindow(form_);
    QVERIFY(QTest::qWaitForWindowActive(form_));
    TypeAndLeave(form_->Edit5, QStringLiteral("150")); // DPI
    QCOMPARE(form_->Stereogram1.Settings().DPI, 150);
    QTRY_VERIFY(redrawn.count() > 0);
    QVERIFY(Named(window->Drawing(), "separation")->values != before);
    CheckPlottedTable(window->Drawing(), form_->Stereogram1.Settings());
}

void GeometryWindowTest::marksAnUnviewableSetting() {
    TGeometryWindow* window = Open();
    QVERIFY(window != nullptr);
    QVERIFY(Named(window->Drawing(), "problem-near-plane-in-front") == nullptr);
    TypeAndLeave(form_->Edit3, QStringLiteral("-5")); // the near plane, before the picture
    const TResolution resolution = ResolveAsIs(form_->Stereogram1.Settings());
    QVERIFY(std::any_of(resolution.problems.begin(), resolution.problems.end(),
                        [](const TViewProblem& problem) {
                            return problem.kind == TViewProblemKind::NearPlaneInFront;
                        }));
    QTRY_VERIFY(Named(window->Drawing(), "problem-near-plane-in-front") != nullptr);
}

// Guards against a painter that draws nothing: the window's picture holds the curve's colour.
void GeometryWindowTest::paintsTheDrawing() {
    TGeometryWindow* window = Open();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage image = window->grab().toImage();
    const plot::TColour curve = Named(window->Drawing(), "separation")->stroke->colour;
    int curvePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            curvePixels += image.pixelColor(x, y) == QColor(curve.r, curve.g, curve.b);
    QVERIFY(curvePixels > 100);
}

QTEST_MAIN(GeometryWindowTest)
#include "GeometryWindowTest.moc"
