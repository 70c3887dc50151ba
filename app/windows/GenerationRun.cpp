#include "windows/GenerationRun.h"

#include <utility>

namespace dotforge {

TGenerationRun::TGenerationRun(QObject* parent) : QObject(parent) {}

TGenerationRun::~TGenerationRun() {
    Stop();
}

bool TGenerationRun::Start(const TStereogramSettings& settings) {
    if (running_) return false;
    // The previous run's thread, which has sent its last report and is ending, if not gone.
    if (worker_.joinable()) worker_.join();
    running_ = true;
    const std::uint64_t run = ++run_;
    worker_ = std::jthread(
        [this, settings, run](std::stop_token stop) { Work(settings, run, std::move(stop)); });
    return true;
}

void TGenerationRun::Stop() {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
    running_ = false;
    ++run_;
}

void TGenerationRun::Work(const TStereogramSettings& settings, std::uint64_t run,
                          std::stop_token stop) {
    std::optional<TPicture> result;
    std::exception_ptr error;
    try {
        TStereogram engine(settings);
        engine.SetThreads(0); // every core: the picture is the same for any count
        int reported = -1;
        engine.OnGenerate = [this, run, &reported](TStereogram& sender) {
            const int percent = sender.Progress();
            if (percent == reported) return;
            reported = percent;
            QMetaObject::invokeMethod(
                this,
                [this, run, percent] {
                    if (Current(run)) emit ProgressChanged(percent);
                },
                Qt::QueuedConnection);
        };
        if (engine.Generate(std::move(stop))) result = engine.ResultPicture();
    } catch (...) {
        error = std::current_exception();
    }
    QMetaObject::invokeMethod(
        this,
        [this, run, result = std::move(result), error] {
            if (!Current(run)) return;
            running_ = false;
            emit Finished(result, error);
        },
        Qt::QueuedConnection);
}

} // namespace dotforge
