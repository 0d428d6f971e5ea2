// Lets a timed wait of the clock seam run out, and a sleep of the thread that
// made the gate begin, only once `settled` holds (checked every real
// millisecond, for at most ten seconds so that a broken test ends). The fake
// clock jumps to a wait's deadline when nothing signals in a few real
// milliseconds, and a sleep takes no time; a test whose other threads must
// reach a given point first (a reader waiting inside the HAL, a radio start
// that has ended or hangs) says so in `settled`, so that what the waiting
// code sees does not depend on how fast the machine is.
#pragma once

#include <pthread.h>
#include <time.h>

#include <functional>
#include <utility>

#include "platform/host/clock.h"

class ClockGate {
 public:
  explicit ClockGate(std::function<bool()> settled)
      : settled_(std::move(settled)), owner_(pthread_self()) {
    self() = this;
    inner_ = clock_ops_in_use();
    ops_ = *inner_;
    ops_.cond_timedwait = timedwait;
    ops_.sleep = sleep;
    clock_set_ops(&ops_);
  }
  ~ClockGate() {
    clock_set_ops(inner_);
    self() = nullptr;
  }
  ClockGate(const ClockGate&) = delete;
  ClockGate& operator=(const ClockGate&) = delete;

  bool settle() const {
    for (int i = 0; i < 10000; i++) {
      if (settled_()) return true;
      struct timespec ms = {0, 1000000};
      nanosleep(&ms, nullptr);
    }
    return false;
  }

 private:
  static ClockGate*& self() {
    static ClockGate* gate;
    return gate;
  }
  // The caller's lock is let go meanwhile: the thread it waits for may need
  // it. The caller checks its condition again after the wait, so a signal
  // sent meanwhile is not lost.
  static int timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* dl) {
    ClockGate* g = self();
    pthread_mutex_unlock(mutex);
    g->settle();
    pthread_mutex_lock(mutex);
    return g->inner_->cond_timedwait(cond, mutex, dl);
  }
  static int sleep(const struct timespec* d) {
    ClockGate* g = self();
    if (pthread_equal(pthread_self(), g->owner_)) g->settle();
    return g->inner_->sleep(d);
  }

  std::function<bool()> settled_;
  pthread_t owner_;
  const clock_ops* inner_;
  clock_ops ops_;
};
