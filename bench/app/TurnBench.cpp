// How many pictures reach the result window a second while a model is turned by hand on the depth
// box, with "Vista previa automática" on: 800 x 600 fast random dots of a torus of 100,000
// triangles, the mouse moving 2 pixels every 16 ms (a hand at a screen's 60 Hz). Each shown
// picture has gone all the way: the depth picture of the view, the stereogram, the result
// window. Target: 30 a second. A shown picture must never be of a view older than the one shown
// before it; the times it is are counted, not failed. The views the depth box draws a second are
// counted beside them, to tell the depth picture's share from the stereogram's, and the processor
// time the program spent a picture and the cores it had on average, to tell its own cost from
// what a loaded machine left it.

#include "kit/Application.h"
#include "kit/Controls.h"
#include "kit/ImageBox.h"
#include "kit/RadioGroup.h"
#include "windows/MainWindow.h"
#include "windows/PictureWork.h"
#include "windows/ResultWindow.h"
#include "windows/StartUp.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>

#include <time.h>

namespace dotforge::bench {
namespace {

constexpr int kAround = 250;
constexpr int kTube = 200; // kAround x kTube x 2 = 100,000 triangles
constexpr int kMoves = 120;
constexpr int kPixelsPerMove = 2;
constexpr int kMoveIntervalMs = 16;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "turn_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

using TPoint = std::array<float, 3>;

TPoint TorusPoint(int around, int tube) {
    const double u = 2 * std::numbers::pi * around / kAround;
    const double v = 2 * std::numbers::pi * tube / kTube;
    const double ring = 1.0 + 0.4 * std::cos(v);
    return {static_cast<float>(ring * std::cos(u)), static_cast<float>(ring * std::sin(u)),
            static_cast<float>(0.4 * std::sin(v))};
}

void WriteTriangle(std::ofstream& out, const TPoint& a, const TPoint& b, const TPoint& c) {
    // The reader works the normals out itself: zeros are allowed.
    const std::array<float, 3> normal{};
    out.write(reinterpret_cast<const char*>(normal.data()), sizeof normal);
    for (const TPoint* point : {&a, &b, &c})
        out.write(reinterpret_cast<const char*>(point->data()), sizeof *point);
    const std::uint16_t attributes = 0;
    out.write(reinterpret_cast<const char*>(&attributes), sizeof attributes);
}

// A finely divided torus as a binary STL (little-endian, as this machine writes floats).
void WriteTorus(const QString& fileName) {
    std::ofstream out(fileName.toStdString(), std::ios::binary);
    const std::array<char, 80> header{};
    out.write(header.data(), header.size());
    const std::uint32_t triangles = 2 * kAround * kTube;
    out.write(reinterpret_cast<const char*>(&triangles), sizeof triangles);
    for (int around = 0; around < kAround; ++around)
        for (int tube = 0; tube < kTube; ++tube) {
            const TPoint p00 = TorusPoint(around, tube);
            const TPoint p10 = TorusPoint(around + 1, tube);
            const TPoint p01 = TorusPoint(around, tube + 1);
            const TPoint p11 = TorusPoint(around + 1, tube + 1);
            WriteTriangle(out, p00, p10, p11);
            WriteTriangle(out, p00, p11, p01);
        }
}

void WaitFor(QObject* sender, const char* signal) {
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    loop.exec();
}

// Until no view, depth picture or preview run is on its way.
bool Settle(TForm1& form) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        QApplication::processEvents();
        const TPictureWork* turning = form.findChild<TPictureWork*>("Turning");
        if (!form.Running() && !form.PreviewTimer->isActive() && turning && !turning->Running())
            return true;
        QThread::msleep(5);
    }
    return false;
}

void SendMouse(QWidget& box, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), box.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

struct TDragCount {
    int shown = 0;
    int older = 0;
    int turned = 0; // views drawn in the depth box, to tell where the time goes
    double seconds = 0;
    double cpuSeconds = 0; // every thread of the program's
};

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One drag of kMoves moves across the box, direction +1 or -1; counts what the result window
// shows while the mouse moves.
TDragCount Drag(TForm1& form, TForm2& result, int direction) {
    TDragCount count;
    const double startYaw = form.ModelView().yaw;
    double runDistance = 0;
    double shownDistance = -1;
    const TBitmap* shownBitmap = result.Image1->Picture().Bitmap();
    const QMetaObject::Connection started = QObject::connect(&form, &TForm1::PreviewStarted, [&] {
        runDistance = std::abs(form.ModelView().yaw - startYaw);
    });
    const QMetaObject::Connection finished = QObject::connect(&form, &TForm1::RunFinished, [&] {
        const TBitmap* now = result.Image1->Picture().Bitmap();
        if (now == shownBitmap) return;
        shownBitmap = now;
        ++count.shown;
        if (runDistance < shownDistance) ++count.older;
        shownDistance = runDistance;
    });

    const QMetaObject::Connection turned =
        QObject::connect(&form, &TForm1::DepthTurned, [&count] { ++count.turned; });

    QWidget& box = *form.Image2;
    const QPoint middle = box.rect().center();
    SendMouse(box, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    QEventLoop loop;
    QTimer mouse;
    mouse.setTimerType(Qt::PreciseTimer);
    mouse.setInterval(kMoveIntervalMs);
    int moves = 0;
    QObject::connect(&mouse, &QTimer::timeout, [&] {
        ++moves;
        SendMouse(box, QEvent::MouseMove, middle + QPoint(direction * kPixelsPerMove * moves, 0),
                  Qt::NoButton, Qt::LeftButton);
        if (moves == kMoves) loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = ProcessCpuSeconds();
    mouse.start();
    loop.exec();
    count.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    count.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    QObject::disconnect(started);
    QObject::disconnect(finished);
    QObject::disconnect(turned);
    SendMouse(box, QEvent::MouseButtonRelease,
              middle + QPoint(direction * kPixelsPerMove * kMoves, 0), Qt::LeftButton,
              Qt::NoButton);
    return count;
}

void BM_TurnByHand(benchmark::State& state) {
    Application();
    // A message box would wait for a click that never comes: the first error ends the run.
    QString error;
    SetErrorDisplay([&error](const QString& message) {
        if (error.isEmpty()) error = message;
    });
    QTemporaryDir scratch;
    const QString model = scratch.filePath(QStringLiteral("torus.stl"));
    WriteTorus(model);
    TDesktop desktop = CreateWindows();
    TForm1& form = *desktop.Form1;
    ShowMainWindow(form);
    form.RadioGroup1->Buttons().at(0)->click(); // fast random dots
    form.Edit6->setText(QStringLiteral("800"));
    emit form.Edit6->Exit();
    form.Edit7->setText(QStringLiteral("600"));
    emit form.Edit7->Exit();
    form.DropFile(*form.Image2, model);
    WaitFor(&form, SIGNAL(DepthMade()));
    form.LivePreview1->trigger();
    if (!form.Model() || !Settle(form) || desktop.Form2->Image1->Picture().Width() != 800) {
        static std::string why;
        why = ("the model or its first preview did not arrive: " + error).toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    TDragCount total;
    int direction = 1;
    for (auto _ : state) {
        const TDragCount drag = Drag(form, *desktop.Form2, direction);
        state.SetIterationTime(drag.seconds);
        total.shown += drag.shown;
        total.older += drag.older;
        total.turned += drag.turned;
        total.seconds += drag.seconds;
        total.cpuSeconds += drag.cpuSeconds;
        state.PauseTiming();
        Settle(form);
        state.ResumeTiming();
        direction = -direction;
        if (!error.isEmpty()) {
            static std::string why;
            why = error.toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["pictures_a_second"] = total.shown / total.seconds;
    state.counters["target"] = 30;
    state.counters["depth_pictures_a_second"] = total.turned / total.seconds;
    state.counters["older_than_before"] = total.older;
    state.counters["cpu_ms_a_picture"] = total.shown ? 1000 * total.cpuSeconds / total.shown : 0;
    state.counters["cores_had"] = total.cpuSeconds / total.seconds;
}
BENCHMARK(BM_TurnByHand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
} // namespace dotforge::bench
