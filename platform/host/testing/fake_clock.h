// A clock for tests: time moves only when code sleeps or a timed wait runs
// out, so one-second steps and long time-outs take no real time. A timed wait
// still waits a few real milliseconds for a signal from another thread.
//
// The wall clock (seconds and time of day) is the monotonic time plus a fixed
// base, and its local time is UTC. Code that polls the wall clock in a loop
// can be given a time that moves on each read (set_read_step_us) or a
// scripted series of readings (script_wall_us).
#pragma once

#include <stdint.h>
#include <sys/time.h>
#include <time.h>

#include <deque>
#include <mutex>
#include <vector>

struct clock_ops;

namespace hosttest {

class FakeClock {
 public:
  FakeClock();   // installs itself
  ~FakeClock();  // restores the clock it replaced
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  struct timespec now() const;
  time_t wall() const;
  void advance_ms(int64_t ms);
  // Wall time in microseconds since the epoch.
  int64_t wall_us() const;
  // Each read of the wall clock first moves time on by `us` (default 0).
  void set_read_step_us(int64_t us);
  // The next reads of the wall clock move time to these offsets (in
  // microseconds from the wall time now), one a read, never backwards; then
  // the read step applies again.
  void script_wall_us(const std::vector<int64_t>& offsets);
  int64_t slept_ms() const;     // total of every sleep
  int sleeps() const;           // number of sleeps
  int timed_out_waits() const;  // timed waits that ran out

  // Real time a timed wait gives other threads to signal (default 5 ms).
  void set_real_wait_ms(int ms);

  // Table entries.
  int do_now(struct timespec* ts);
  time_t do_wall();
  int do_time_of_day(struct timeval* tv);
  struct tm* do_local_time(const time_t* t, struct tm* out);
  int do_sleep(const struct timespec* d);
  int do_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline);

 private:
  FakeClock* previous_;
  const struct clock_ops* previous_ops_;
  mutable std::mutex mutex_;
  struct timespec now_;
  time_t wall_base_;
  int64_t slept_ms_ = 0;
  int sleeps_ = 0;
  int timed_out_ = 0;
  int real_wait_ms_ = 5;
  int64_t read_step_us_ = 0;
  std::deque<int64_t> script_us_;  // wall times in microseconds
  void wall_read_locked();
};

}  // namespace hosttest
