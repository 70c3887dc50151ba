/*
 * Supplies both ends of an animation run without files or a real model. TListedFrames hands out
 * stored pictures as jobs, and TRecordingWriter keeps the frames it is given. Each can be told to
 * fail at a chosen frame, and the default -1 matches none.
 */
#pragma once

#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"

#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

namespace dotforge::animation {

// count depth pictures of a bright square on black, one step further right each frame.
inline std::vector<TPicture> ShiftingSquares(int count, int width, int height) {
    std::vector<TPicture> frames;
    // With width 90 and height 60, frame 2 fills columns 2 to 31 and rows 15 to 44; the cap at
    // width keeps late frames inside the picture.
    for (int k = 0; k < count; ++k) {
        TBitmap depth(width, height, TPixelFormat::pf24bit);
        for (int y = height / 4; y < height * 3 / 4; ++y)
            for (int x = k; x < std::min(width, k + width / 3); ++x)
                depth.SetColor(x, y, {200, 200, 200});
        frames.emplace_back(std::move(depth));
    }
    return frames;
}

class TListedFrames : public IDepthFrames {
  public:
    explicit TListedFrames(std::vector<TPicture> frames) : frames_(std::move(frames)) {}

    int Count() const override { return static_cast<int>(frames_.size()); }
    std::string Describe(int index) const override { return "frame " + std::to_string(index); }
    // A failure is thrown when the job runs, not when it is handed out. The job holds its own
    // picture, so a later Replace does not change it.
    std::function<TPicture()> Next() override {
        const int index = next_++;
        if (onNext) onNext(index);
        if (index == failAt)
            return []() -> TPicture { throw std::runtime_error("cannot make it"); };
        return [picture = frames_[index]] { return picture; };
    }

    const TPicture& Picture(int index) const { return frames_[index]; }
    void Replace(int index, TPicture picture) { frames_[index] = std::move(picture); }

    std::function<void(int index)> onNext;
    int failAt = -1;

  private:
    std::vector<TPicture> frames_;
    int next_ = 0;
};

class TRecordingWriter : public IFrameWriter {
  public:
    void Add(const TBitmap& frame) override {
        if (static_cast<int>(frames.size()) == failAt) throw std::runtime_error("the disk is full");
        frames.push_back(frame);
        ++added;
    }
    void Finish() override {
        if (failToFinish) throw std::runtime_error("cannot rename it");
        finished = true;
    }

    std::vector<TBitmap> frames;
    // Atomic so that another thread can follow the count while frames are added; the vector itself
    // has no such protection.
    std::atomic<int> added = 0;
    bool finished = false;
    int failAt = -1;
    bool failToFinish = false;
};

} // namespace dotforge::animation
