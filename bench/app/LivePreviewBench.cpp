// How soon the result window follows a changed setting with "Vista previa automática" on: from
// the end of the 200 ms quiet period (the preview run starts) to the result window holding the
// new picture, with the classic set-up: a textured 640 x 480 stereogram, oversampling 4, of the
// torus sample on the stone texture. The quiet period itself is not counted. Target: 150 ms.

#include "kit/Controls.h"
#include "kit/ImageBox.h"
#include "windows/MainWindow.h"
#include "windows/ResultWindow.h"
#include "windows/StartUp.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdlib>
#include <memory>

namespace dotforge::bench {
namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "live_preview_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

QString Sample(const char* name) {
    return QStringLiteral(DOTFORGE_SAMPLES_DIR "/") + QString::fromLatin1(name);
}

// Runs the event loop until the window reports the end of a run; the milliseconds from the
// preview run's start to then.
double WaitForPreview(TForm1& form) {
    QEventLoop loop;
    QElapsedTimer clock;
    const QMetaObject::Connection started =
        QObject::connect(&form, &TForm1::PreviewStarted, [&clock] { clock.start(); });
    const QMetaObject::Connection finished =
        QObject::connect(&form, &TForm1::RunFinished, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(started);
    QObject::disconnect(finished);
    return clock.isValid() ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : 0;
}

void BM_PreviewFollowsAChange(benchmark::State& state) {
    Application();
    TDesktop desktop = CreateWindows();
    TForm1& form = *desktop.Form1;
    ShowMainWindow(form);
    form.DropFile(*form.Image2, Sample("torus.png"));
    form.DropFile(*form.Image3, Sample("stone.png"));
    form.LivePreview1->trigger();
    WaitForPreview(form);
    if (desktop.Form2->Image1->Picture().Width() != 640) {
        state.SkipWithError("the first preview did not arrive");
        return;
    }
    int intensity = 50;
    for (auto _ : state) {
        // A changed setting, as the track bar gives it.
        intensity = intensity == 50 ? 51 : 50;
        form.TrackBar1->SetPosition(intensity);
        state.SetIterationTime(WaitForPreview(form) / 1000);
    }
}
BENCHMARK(BM_PreviewFollowsAChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace dotforge::bench
