#pragma once

#include "pixelbuffer/Picture.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

namespace dotforge {

// One piece of picture-making work at a time on a thread of its own, so that the window that
// starts it stays responsive. What the work reports arrives as signals on the thread that owns
// this object, through that thread's event loop.
class TPictureWork : public QObject {
    Q_OBJECT

  public:
    // Reports a percentage from the work's thread.
    using TReport = std::function<void(int percent)>;
    // Makes the picture; nothing when it stopped on request or declined to make one. Whatever it
    // needs it holds by value: it runs while the window goes on.
    using TJob =
        std::function<std::optional<TPicture>(std::stop_token stop, const TReport& report)>;

    explicit TPictureWork(QObject* parent = nullptr);
    // Stops work in progress as Stop does: the thread is never left running on its own.
    ~TPictureWork() override;

    // From Start until Finished has been emitted, or until Stop.
    bool Running() const { return running_; }

    // Starts the job; false, doing nothing, while other work is in progress.
    bool StartJob(TJob job);

    // Asks the work to end and waits for its thread. The work then ends without a word: no
    // Finished, and no ProgressChanged it had not delivered yet.
    void Stop();

  signals:
    // The work's progress, 0 to 100 percent, each time it changes.
    void ProgressChanged(int percent);
    // The work has ended by itself: with its picture, or with its error. Neither, when it made
    // none.
    void Finished(const std::optional<TPicture>& result, const std::exception_ptr& error);

  private:
    // On the work's thread.
    void Work(const TJob& job, std::uint64_t run, std::stop_token stop);
    // Back on this object's thread; false for the reports of work that has been stopped.
    bool Current(std::uint64_t run) const { return running_ && run == run_; }

    std::jthread worker_;
    bool running_ = false;
    // Numbers the jobs, so that what a stopped job had already sent is recognised and dropped.
    std::uint64_t run_ = 0;
};

} // namespace dotforge
