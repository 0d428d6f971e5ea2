// Waiting in tests for what other threads do: a latch, the end of a thread,
// and a bounded poll for the conditions that nothing signals.
//
// Every wait is bounded by a real-time limit far beyond what a loaded
// machine or an emulator needs, so that a broken test fails instead of
// hanging; each returns whether what it waited for happened, for the test to
// assert. Nothing here waits for a quiet period.
//
// Thread rules: any thread may open, watch, poll and wait.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace hosttest {

// How long a wait gives another thread before it gives up.
constexpr std::chrono::milliseconds kWaitLimit{30000};

// Checks `condition` every real millisecond until it holds or `limit` has
// passed; returns its last value.
bool poll_until(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = kWaitLimit);

// A gate that opens once and stays open.
class Latch {
 public:
  void open();
  bool is_open() const;
  // Waits until the latch is open, for at most `limit`; whether it is.
  bool wait(std::chrono::milliseconds limit = kWaitLimit) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable opened_;
  bool open_ = false;
};

// Opens when a watched thread has ended: as the thread exits, after its
// function returned and before a join of it can return. A test watches a
// worker from code the worker runs (a fake driver call, a hook), then sees
// whether the code that started the worker waited for it.
class ThreadEnd {
 public:
  ThreadEnd();
  // Watches the calling thread; more calls from it change nothing. The
  // watch outlives this object harmlessly.
  void watch_this_thread();
  // Whether a watched thread has ended.
  bool ended() const;
  bool wait(std::chrono::milliseconds limit = kWaitLimit) const;

 private:
  std::shared_ptr<Latch> latch_;
};

}  // namespace hosttest
