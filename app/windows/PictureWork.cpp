/*
 * Runs one picture job at a time on a thread of its own and brings progress and outcome back to
 * this object's thread as signals. StartJob numbers the run, Work executes the job and posts
 * queued calls carrying that number, and those calls ask Current before they emit. Stop waits for
 * the thread and then moves the number on, because calls from the ended run may still be queued.
 */
#include "windows/PictureWork.h"

#include <utility>

namespace dotforge {

TPictureWork::TPictureWork(QObject* parent) : QObject(parent) {}

TPictureWork::~TPictureWork() {
    Stop();
}

bool TPictureWork::StartJob(TJob job) {
    if (running_) return false;
    // The previous job's thread, which has sent its last report and is ending, if not gone.
    if (worker_.joinable()) worker_.join();
    running_ = true;
    const std::uint64_t run = ++run_;
    worker_ = std::jthread([this, job = std::move(job), run](std::stop_token stop) {
        Work(job, run, std::move(stop));
    });
    return true;
}

void TPictureWork::Stop() {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
    running_ = false;
    ++run_;
}

void TPictureWork::Work(const TJob& job, std::uint64_t run, std::stop_token stop) {
    std::optional<TPicture> result;
    std::exception_ptr error;
    try {
        int reported = -1;
        result = job(std::move(stop), [this, run, &reported](int percent) {
            // A job may report the same percentage many times; repeats are dropped here before
            // they fill the event queue.
            if (percent == reported) return;
            reported = percent;
            QMetaObject::invokeMethod(
                this,
                [this, run, percent] {
                    if (Current(run)) emit ProgressChanged(percent);
                },
                Qt::QueuedConnection);
        });
    } catch (...) {
        // An exception leaving the thread's function would end the program, so it travels to the
        // receiver as a pointer.
        error = std::current_exception();
    }
    QMetaObject::invokeMethod(
        this,
        [this, run, result = std::move(result), error] {
            if (!Current(run)) return;
            // Cleared before the signal, so that a slot of Finished can start the next job at
            // once; StartJob would refuse it otherwise.
            running_ = false;
            emit Finished(result, error);
        },
        Qt::QueuedConnection);
}

} // namespace dotforge
