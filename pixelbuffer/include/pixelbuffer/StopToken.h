#pragma once

// The stop request that long work checks as it goes (a run between rows, a depth picture between
// batches of triangles). It is the standard one where the C++ library has it; the WebAssembly
// build's library (libc++ 13) has none, so there a small one stands in with the same calls.

#include <version>

#if defined(__cpp_lib_jthread)

#include <stop_token>

namespace dotforge {
using TStopToken = std::stop_token;
using TStopSource = std::stop_source;
} // namespace dotforge

#else

#include <atomic>
#include <memory>

namespace dotforge {

class TStopToken {
  public:
    TStopToken() = default;
    bool stop_requested() const noexcept { return flag_ && flag_->load(std::memory_order_acquire); }
    bool stop_possible() const noexcept { return flag_ != nullptr; }

  private:
    friend class TStopSource;
    explicit TStopToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

class TStopSource {
  public:
    bool request_stop() noexcept { return !flag_->exchange(true, std::memory_order_acq_rel); }
    bool stop_requested() const noexcept { return flag_->load(std::memory_order_acquire); }
    TStopToken get_token() const noexcept { return TStopToken(flag_); }

  private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace dotforge

#endif
