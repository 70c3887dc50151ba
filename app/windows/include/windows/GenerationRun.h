#pragma once

#include "engine/Stereogram.h"
#include "pixelbuffer/Picture.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <optional>
#include <stop_token>
#include <thread>

namespace dotforge {

// One engine run at a time on a thread of its own, so that the window that starts it stays
// responsive. The run works on an engine of its own made from a copy of the settings, so that
// nothing the window does meanwhile can reach it; what it reports arrives as signals on the
// thread that owns this object, through that thread's event loop.
class TGenerationRun : public QObject {
    Q_OBJECT

  public:
    explicit TGenerationRun(QObject* parent = nullptr);
    // Stops a run in progress as Stop does: the thread is never left running on its own.
    ~TGenerationRun() override;

    // From Start until Finished has been emitted, or until Stop.
    bool Running() const { return running_; }

    // Starts a run of these settings; false, doing nothing, while a run is in progress.
    bool Start(const TStereogramSettings& settings);

    // Asks the run to end after the row it is on and waits for its thread. The run then ends
    // without a word: no Finished, and no ProgressChanged it had not delivered yet.
    void Stop();

  signals:
    // The run's progress, 0 to 100 percent, each time it changes.
    void ProgressChanged(int percent);
    // The run has ended by itself: with its picture, or with the engine's error. Neither, when
    // the engine declined to run.
    void Finished(const std::optional<TPicture>& result, const std::exception_ptr& error);

  private:
    // On the run's thread.
    void Work(const TStereogramSettings& settings, std::uint64_t run, std::stop_token stop);
    // Back on this object's thread; false for the reports of a run that has been stopped.
    bool Current(std::uint64_t run) const { return running_ && run == run_; }

    std::jthread worker_;
    bool running_ = false;
    // Numbers the runs, so that what a stopped run had already sent is recognised and dropped.
    std::uint64_t run_ = 0;
};

} // namespace dotforge
