// A steady clock for tests that moves only when the test moves it. Waits on
// it end when notified or when advance() passes their deadline, and the test
// can wait for threads to wait on it: a worker that waits with no deadline is
// idle, a consumer that waits with one is blocked until then.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "effects/steady_clock.h"

namespace effects_test {

class ManualClock : public nuvex::fx::SteadyClock {
 public:
  ManualClock() { nuvex::fx::setSteadyClockForTesting(this); }
  ~ManualClock() override { nuvex::fx::setSteadyClockForTesting(nullptr); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  int64_t now() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
  }

  void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 int64_t deadline) override {
    Waiter self{&cv, lock.mutex(), deadline};
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (now_ >= deadline) return;
      waiters_.push_back(self);
      if (deadline != nuvex::fx::kNoDeadline) ++timedWaitsBegun_;
      changed_.notify_all();
    }
    // advance() notifies `cv` under the waiter's own mutex, which this thread
    // holds until the wait has begun: no advance is missed.
    cv.wait(lock);
    std::lock_guard<std::mutex> guard(mutex_);
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), self));
  }

  // Moves the clock on by `nanos` and wakes every wait on it.
  void advance(int64_t nanos) {
    std::vector<Waiter> woken;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      now_ += nanos;
      woken = waiters_;
    }
    for (const Waiter& w : woken) {
      std::lock_guard<std::mutex> lock(*w.mutex);
      w.cv->notify_all();
    }
  }

  // Blocks until a wait with no deadline is in progress (a worker gone idle);
  // false after a generous bound.
  bool awaitIdleWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kBound, [&] {
      return std::any_of(waiters_.begin(), waiters_.end(),
                         [](const Waiter& w) { return w.deadline == nuvex::fx::kNoDeadline; });
    });
  }

  // Blocks until `count` waits with a deadline have begun in all; false
  // after a generous bound.
  bool awaitTimedWaits(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kBound, [&] { return timedWaitsBegun_ >= count; });
  }

  size_t timedWaitsBegun() {
    std::lock_guard<std::mutex> lock(mutex_);
    return timedWaitsBegun_;
  }

 private:
  static constexpr std::chrono::seconds kBound{30};

  struct Waiter {
    std::condition_variable* cv;
    std::mutex* mutex;
    int64_t deadline;
    bool operator==(const Waiter& o) const { return cv == o.cv && mutex == o.mutex; }
  };

  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t now_ = 1000000000000;  // 1000 s: an empty result slot (stamped 0) is stale
  std::vector<Waiter> waiters_;
  size_t timedWaitsBegun_ = 0;
};

}  // namespace effects_test
