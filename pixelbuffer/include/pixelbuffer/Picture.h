#pragma once

#include "pixelbuffer/Bitmap.h"

#include <memory>
#include <utility>

namespace dotforge {

// A picture holds one bitmap or nothing. Copies share the bitmap, which is never changed in
// place: whoever wants other pixels installs a new bitmap, so a copy taken earlier keeps what it
// saw. A bitmap without pixels counts as nothing, so that every "is it empty" test agrees.
class TPicture {
  public:
    TPicture() = default;
    explicit TPicture(TBitmap bitmap) : bitmap_(Share(std::move(bitmap))) {}

    bool HasBitmap() const { return bitmap_ != nullptr; }
    const TBitmap* Bitmap() const { return bitmap_.get(); }
    int Width() const { return bitmap_ ? bitmap_->Width() : 0; }
    int Height() const { return bitmap_ ? bitmap_->Height() : 0; }

    void Assign(const TPicture& other) { bitmap_ = other.bitmap_; }

    // The same when they share their bitmap, or both hold none: since a bitmap never changes,
    // that means the same pixels, found without looking at them. Equal pixels in two bitmaps
    // still count as different pictures.
    bool operator==(const TPicture& other) const { return bitmap_ == other.bitmap_; }
    void SetBitmap(TBitmap bitmap) { bitmap_ = Share(std::move(bitmap)); }
    void Clear() { bitmap_.reset(); }

  private:
    static std::shared_ptr<const TBitmap> Share(TBitmap bitmap) {
        if (bitmap.Empty()) return nullptr;
        return std::make_shared<const TBitmap>(std::move(bitmap));
    }

    std::shared_ptr<const TBitmap> bitmap_;
};

} // namespace dotforge
