// Frames rendered on several threads, each by its own renderer, and written in order: a frame may
// start only while fewer than kFramesAheadPerThread frames per thread wait for the writers, so
// that memory stays bounded however many frames there are.

#include "animation/AnimationRun.h"

#include "pixelbuffer/BigAllocator.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

namespace dotforge::animation {
namespace {

// With 4 threads the window is 8 frames, counting those being rendered as well as those waiting
// for the writers.
constexpr int kFramesAheadPerThread = 2;

struct TDoneFrame {
    TPicture picture; // shared with the renderer that made it, never changed after
    // The depth picture is gone by the time the frame is written, so its size travels along for
    // CheckSameSize.
    int depthWidth = 0;
    int depthHeight = 0;
};

// Shared by the rendering threads and the one writing thread. A renderer takes an index and its
// depth under mutex_, works without the lock and leaves the result in done_; the writer takes
// results out by index and moves the window on with MarkWritten(). Stops and failures both go
// through halt_, which wakes the waiting threads.
class TPipeline {
  public:
    TPipeline(IDepthFrames& depth, const TFramePlan& plan, std::stop_token stop)
        : depth_(depth), plan_(plan), count_(depth.Count()),
          window_(std::max(1, plan.threads) * kFramesAheadPerThread),
          linkedStop_(stop, [this] { halt_.request_stop(); }) {}

    void RenderFrames(IFrameRenderer& renderer);
    // The next frame in order, or empty once the run stopped or failed.
    std::optional<TDoneFrame> WaitForFrame(int index);
    void MarkWritten();
    void Fail(std::exception_ptr error);
    void Halt() { halt_.request_stop(); }
    void RethrowFailure();
    bool Halted() const { return halt_.stop_requested(); }
    int Count() const { return count_; }

  private:
    std::optional<TDoneFrame> RenderFrame(IFrameRenderer& renderer, int index,
                                          const std::function<TPicture()>& make);

    IDepthFrames& depth_;
    // Held by reference like depth_, so both must outlive the pipeline.
    const TFramePlan& plan_;
    const int count_;
    const int window_;
    std::stop_source halt_;
    // Must stay declared after halt_: if the caller's stop was requested already, the callback
    // runs inside this constructor and uses halt_.
    std::stop_callback<std::function<void()>> linkedStop_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    // The next index to hand out. It, written_, done_ and error_ are guarded by mutex_.
    int next_ = 0;
    int written_ = 0;
    // Frames can finish out of order, so they wait here under their index.
    std::map<int, TDoneFrame> done_;
    std::exception_ptr error_;
};

std::uint32_t SeedOf(const TFramePlan& plan, int index) {
    // Unsigned arithmetic wraps, as the seed's range does.
    return plan.steady ? plan.seed : plan.seed + static_cast<std::uint32_t>(index);
}

std::optional<TDoneFrame> TPipeline::RenderFrame(IFrameRenderer& renderer, int index,
                                                 const std::function<TPicture()>& make) {
    // Runs without the lock, so slow work in make, such as loading a file, goes on in parallel.
    const TPicture depth = make();
    std::optional<TPicture> picture =
        renderer.Render(depth, SeedOf(plan_, index), halt_.get_token());
    // Taken to mean that the renderer saw the stop, so no error is recorded. It must mean nothing
    // else, or the writer would go on waiting for this index.
    if (!picture) return std::nullopt;
    // Checked here because WriteFrames dereferences Bitmap() without a test.
    if (!picture->HasBitmap()) throw std::runtime_error("the run gave no picture");
    return TDoneFrame{std::move(*picture), depth.Width(), depth.Height()};
}

void TPipeline::RenderFrames(IFrameRenderer& renderer) {
    const std::stop_token stop = halt_.get_token();
    while (true) {
        int index = 0;
        std::function<TPicture()> make;
        {
            std::unique_lock lock(mutex_);
            // With 3 frames written and a window of 8, indices up to 10 may start. The frame the
            // writer needs next lies inside the window, so waiting here cannot hold it back.
            changed_.wait(lock, stop,
                          [this] { return next_ >= count_ || next_ < written_ + window_; });
            // The wait also ends on a stop, when the window may still be full, so the stop is
            // tested before an index is taken.
            if (stop.stop_requested() || next_ >= count_) return;
            index = next_++;
            try {
                // Called under the lock, so that the depth belongs to the index just taken and the
                // source is not asked by two threads at once.
                make = depth_.Next();
            } catch (...) {
                // Fail locks the same mutex, which is not recursive.
                lock.unlock();
                Fail(std::current_exception());
                return;
            }
        }
        try {
            std::optional<TDoneFrame> frame = RenderFrame(renderer, index, make);
            if (!frame) return;
            std::lock_guard lock(mutex_);
            done_.emplace(index, std::move(*frame));
            // Writer and renderers wait on one condition variable; waking a single thread could
            // wake a renderer while the writer's frame is ready.
            changed_.notify_all();
        } catch (const std::bad_alloc&) {
            // Passed on with its type, so that the caller can still tell a lack of memory from
            // other failures.
            Fail(std::current_exception());
            return;
        } catch (const std::exception& error) {
            Fail(std::make_exception_ptr(
                std::runtime_error(depth_.Describe(index) + ": " + error.what())));
            return;
        }
    }
}

std::optional<TDoneFrame> TPipeline::WaitForFrame(int index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, halt_.get_token(), [&] { return done_.contains(index); });
    // After a stop even a finished frame is withheld, so nothing more reaches the writers.
    if (halt_.stop_requested()) return std::nullopt;
    TDoneFrame frame = std::move(done_.at(index));
    // A frame can be fetched once: it leaves the map here, and a second wait for its index would
    // not end until a stop.
    done_.erase(index);
    return frame;
}

void TPipeline::MarkWritten() {
    std::lock_guard lock(mutex_);
    ++written_;
    changed_.notify_all();
}

void TPipeline::Fail(std::exception_ptr error) {
    {
        std::lock_guard lock(mutex_);
        // The first error is kept, since later ones may just follow from it.
        if (!error_) error_ = error;
    }
    // Requested after the error is stored and the lock released, as request_stop runs the
    // callbacks of waiting threads on this thread.
    halt_.request_stop();
}

void TPipeline::RethrowFailure() {
    std::lock_guard lock(mutex_);
    if (error_) std::rethrow_exception(error_);
}

void CheckSameSize(const TDoneFrame& frame, const TDoneFrame& first, int index,
                   const IDepthFrames& depth) {
    if (frame.depthWidth == first.depthWidth && frame.depthHeight == first.depthHeight) return;
    throw std::runtime_error(depth.Describe(index) + " is " + std::to_string(frame.depthWidth) +
                             " x " + std::to_string(frame.depthHeight) + " pixels, but " +
                             depth.Describe(0) + " is " + std::to_string(first.depthWidth) + " x " +
                             std::to_string(first.depthHeight) +
                             ": every frame must have one size");
}

// Hands the frames to the writers in order on this thread, while the others render.
void WriteFrames(TPipeline& pipeline, IDepthFrames& depth,
                 const std::vector<IFrameWriter*>& writers, const TFrameProgress& progress) {
    std::optional<TDoneFrame> first;
    for (int index = 0; index < pipeline.Count(); ++index) {
        std::optional<TDoneFrame> frame = pipeline.WaitForFrame(index);
        if (!frame) return;
        if (!first)
            first = TDoneFrame{{}, frame->depthWidth, frame->depthHeight};
        else
            CheckSameSize(*frame, *first, index, depth);
        for (IFrameWriter* writer : writers)
            writer->Add(*frame->picture.Bitmap());
        // Comes after the writers have taken the frame, as it lets a renderer start one more.
        pipeline.MarkWritten();
        if (progress) progress(index + 1, pipeline.Count());
    }
}

// When one fails, those finished before it put back what they replaced.
void FinishAll(const std::vector<IFrameWriter*>& writers) {
    for (std::size_t i = 0; i < writers.size(); ++i) {
        try {
            writers[i]->Finish();
        } catch (...) {
            // If the third writer fails, i is 2 and the writers at 1 and 0 are reverted, newest
            // first. The failing writer is not reverted here, so it has to undo its own partial
            // work. Testing k before lowering it keeps the unsigned index from wrapping when i is
            // 0.
            for (std::size_t k = i; k-- > 0;)
                writers[k]->Revert();
            throw;
        }
    }
}

// Made before any thread starts: a renderer that cannot be made then fails the run before a
// thread waits for frames that no one would write.
std::vector<std::unique_ptr<IFrameRenderer>> Renderers(const TMakeFrameRenderer& make, int count) {
    std::vector<std::unique_ptr<IFrameRenderer>> renderers;
    for (int i = 0; i < count; ++i)
        renderers.push_back(make());
    return renderers;
}

} // namespace

// Returns true once the writers have finished, and false if the caller stopped the run; a failure
// is thrown. In the last two cases Finish() has not completed for the whole set of writers.
bool RenderFrames(IDepthFrames& depth, const TFramePlan& plan, const TMakeFrameRenderer& renderers,
                  const std::vector<IFrameWriter*>& writers, const TFrameProgress& progress,
                  std::stop_token stop) {
    TPipeline pipeline(depth, plan, stop);
    // More threads than frames would idle: 8 threads for 3 frames become 3, and 0 becomes 1. The
    // calling thread writes and is not counted.
    const int count = std::clamp(plan.threads, 1, std::max(1, pipeline.Count()));
    const std::vector<std::unique_ptr<IFrameRenderer>> threadRenderers =
        Renderers(renderers, count);
    if (progress) progress(0, pipeline.Count());
    {
        // The jthreads join at the end of this block, before the renderers and the pipeline they
        // refer to are destroyed.
        std::vector<std::jthread> threads;
        for (const std::unique_ptr<IFrameRenderer>& renderer : threadRenderers)
            threads.emplace_back([&pipeline, &renderer] { pipeline.RenderFrames(*renderer); });
        try {
            WriteFrames(pipeline, depth, writers, progress);
        } catch (...) {
            // Recorded rather than thrown at once, so that the renderers stop and are joined
            // first.
            pipeline.Fail(std::current_exception());
        }
        // Frames rendered past the end of a failed or stopped run are not wanted.
        pipeline.Halt();
    }
    // The threads have ended, so the error is final. It is tested before the stop, so a failed run
    // throws even if it was also stopped.
    pipeline.RethrowFailure();
    if (stop.stop_requested()) return false;
    FinishAll(writers);
    return true;
}

} // namespace dotforge::animation
