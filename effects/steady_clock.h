// The steady clock of the effect libraries, in nanoseconds. Frame timestamps,
// frame ages, result freshness and the result wait's deadline all read it, and
// the background processor's waits go through it, so that a test installs a
// clock of its own and moves time instead of sitting through it. Every
// function may be called from any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace nuvex {
namespace fx {

// A deadline that never comes: the wait ends only when notified.
constexpr int64_t kNoDeadline = INT64_MAX;

// Steady clock now, in nanoseconds.
int64_t steadyNowNanos();

// Waits on `cv`, with `lock` held on its mutex, until notified or until the
// clock reaches `deadline` (a steadyNowNanos() value, or kNoDeadline). Like
// any condition wait it may return early: the caller checks its condition
// and the clock again.
void waitUntilSteady(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                     int64_t deadline);

// A clock that replaces the steady clock. For tests.
class SteadyClock {
 public:
  virtual ~SteadyClock() = default;
  virtual int64_t now() = 0;
  // As waitUntilSteady(); returns at the latest once now() reaches `deadline`.
  virtual void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         int64_t deadline) = 0;
};

// Puts `clock` behind both functions above; null restores the steady clock.
// The clock must outlive every wait that began on it.
void setSteadyClockForTesting(SteadyClock* clock);

}  // namespace fx
}  // namespace nuvex
