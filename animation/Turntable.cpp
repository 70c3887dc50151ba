/*
 * Draws the depth pictures of a turning model and builds the solid that lets a text turn too.
 * Constructing the source measures the views on one or more threads and merges the results into
 * one range, so the costly pass is over before the first frame is asked for. After that, Next
 * hands out jobs that each draw one view with that range and only read the shared members.
 */
#include "animation/DepthFrames.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dotforge::animation {
namespace {

constexpr int kReliefShrink = 2;
constexpr double kReliefDepth = 0.1;

class TTurntableFrames : public IDepthFrames {
  public:
    TTurntableFrames(std::shared_ptr<const scene::TModel> model, int width, int height,
                     scene::TModelView view, scene::TDepthStyle style, TTurntable turntable,
                     std::stop_token stop)
        : model_(std::move(model)), width_(width), height_(height), view_(view), style_(style),
          turntable_(turntable) {
        if (turntable.count < 1 || turntable.count > kMaxFrames)
            throw std::invalid_argument("the frame count is not 1.." + std::to_string(kMaxFrames));
        // Comes last, since the pass reads the members set above and divides by the count just
        // checked.
        range_ = SharedRange(stop);
    }

    int Count() const override { return turntable_.count; }
    std::string Describe(int index) const override { return "frame " + std::to_string(index); }

    std::function<TPicture()> Next() override {
        // The view is fixed here, on the calling thread, so next_ needs no lock. The job keeps a
        // pointer to this object, which must outlive it.
        const scene::TModelView view = ViewOf(next_++);
        return [this, view] {
            return TPicture(
                scene::ModelDepthPicture(*model_, width_, height_, view, style_, range_));
        };
    }

  private:
    scene::TModelView ViewOf(int index) const {
        scene::TModelView view = view_;
        // With 36 frames over 360 degrees, frame 1 adds 10 and frame 35 adds 350; the full 360 is
        // not drawn, so a loop does not show the first view twice.
        view.yaw += index * turntable_.turn / turntable_.count;
        return view;
    }

    // The nearest and farthest points over every frame, the frames shared out among the threads.
    scene::TDepthRange SharedRange(std::stop_token stop) const {
        // One slot a frame, written only by the thread that took its index, so no lock guards
        // them.
        std::vector<std::optional<scene::TDepthRange>> ranges(turntable_.count);
        std::atomic<int> next = 0;
        std::exception_ptr error;
        std::mutex errorMutex;
        const auto work = [&] {
            try {
                for (int index = next++; index < turntable_.count && !stop.stop_requested();
                     index = next++)
                    ranges[index] =
                        scene::ModelDepthRange(*model_, width_, height_, ViewOf(index), style_);
            } catch (...) {
                const std::lock_guard lock(errorMutex);
                error = std::current_exception();
                // Makes the other threads stop after the frame they are on.
                next = turntable_.count;
            }
        };
        {
            // The calling thread works too, so 4 threads mean 3 helpers when there are frames
            // enough. Leaving this block joins them, which must happen before error and ranges are
            // read.
            std::vector<std::jthread> helpers;
            for (int t = 1; t < std::min(turntable_.threads, turntable_.count); ++t)
                helpers.emplace_back(work);
            work();
        }
        if (error) std::rethrow_exception(error);
        return Union(ranges);
    }

    static scene::TDepthRange Union(const std::vector<std::optional<scene::TDepthRange>>& ranges) {
        std::optional<scene::TDepthRange> shared;
        for (const std::optional<scene::TDepthRange>& range : ranges) {
            // A slot is empty, for one, when a stop came before its frame was measured.
            if (!range) continue;
            if (!shared) shared = range;
            shared->nearest = std::min(shared->nearest, range->nearest);
            shared->farthest = std::max(shared->farthest, range->farthest);
        }
        return shared.value_or(scene::TDepthRange{});
    }

    std::shared_ptr<const scene::TModel> model_;
    int width_;
    int height_;
    scene::TModelView view_;
    scene::TDepthStyle style_;
    TTurntable turntable_;
    scene::TDepthRange range_;
    int next_ = 0;
};

} // namespace

std::unique_ptr<IDepthFrames> TurntableFrames(std::shared_ptr<const scene::TModel> model, int width,
                                              int height, scene::TModelView view,
                                              scene::TDepthStyle style, TTurntable turntable,
                                              std::stop_token stop) {
    return std::make_unique<TTurntableFrames>(std::move(model), width, height, view, style,
                                              turntable, stop);
}

scene::TModel TextTurntableModel(const std::string& text, int width, int height,
                                 const scene::TTextStyle& style) {
    // The floor of 1 keeps a frame one pixel wide or high from asking for an empty relief.
    const TBitmap relief = scene::TextDepthPicture(text, std::max(1, width / kReliefShrink),
                                                   std::max(1, height / kReliefShrink), style)
                               .picture;
    // A relief of 400 x 300 gets a depth of 40.
    return scene::ReliefModel(relief, kReliefDepth * std::max(relief.Width(), relief.Height()));
}

} // namespace dotforge::animation
