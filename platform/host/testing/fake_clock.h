// A clock for tests: time moves only when code sleeps or a timed wait runs
// out, so one-second steps and long time-outs take no real time. A timed wait
// still waits a few real milliseconds for a signal from another thread.
#pragma once

#include <stdint.h>
#include <time.h>

#include <mutex>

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
  int64_t slept_ms() const;     // total of every sleep
  int sleeps() const;           // number of sleeps
  int timed_out_waits() const;  // timed waits that ran out

  // Real time a timed wait gives other threads to signal (default 5 ms).
  void set_real_wait_ms(int ms);

  // Table entries.
  int do_now(struct timespec* ts);
  time_t do_wall();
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
};

}  // namespace hosttest
