// The steady clock and its test replacement.
#include "effects/steady_clock.h"

#include <atomic>
#include <chrono>

namespace nuvex {
namespace fx {

namespace {

// Sends clock reads and waits to an installed SteadyClock, or to the standard steady clock while
// this pointer is null. Each call loads the pointer once and stays with that clock, so a swap made
// during a wait counts from the next call.
std::atomic<SteadyClock*> g_clock{nullptr};

}  // namespace

int64_t steadyNowNanos() {
  if (SteadyClock* clock = g_clock.load()) return clock->now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void waitUntilSteady(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                     int64_t deadline) {
  if (SteadyClock* clock = g_clock.load()) {
    clock->waitUntil(cv, lock, deadline);
  } else if (deadline == kNoDeadline) {
    // INT64_MAX takes the untimed wait and so never goes through the time point conversion below.
    cv.wait(lock);
  } else {
    using Steady = std::chrono::steady_clock;
    cv.wait_until(lock, Steady::time_point(std::chrono::duration_cast<Steady::duration>(
                            std::chrono::nanoseconds(deadline))));
  }
}

void setSteadyClockForTesting(SteadyClock* clock) { g_clock = clock; }

}  // namespace fx
}  // namespace nuvex
