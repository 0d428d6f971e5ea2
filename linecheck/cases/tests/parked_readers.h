// Lets a timed wait of the clock seam run out, and a sleep of the thread that
// made this (the handler's) begin, only once every running sensor reader is
// parked inside the fake HAL's poll (or none runs). The fake clock jumps to a
// wait's deadline when nothing signals in a few real milliseconds, and a
// sleep takes no time; with this, time moves only while no reader can end or
// reach its poll by itself, so what a handler sees of its reader does not
// depend on how fast the machine is.
#ifndef LINECHECK_CASES_TESTS_PARKED_READERS_H
#define LINECHECK_CASES_TESTS_PARKED_READERS_H

#include <pthread.h>
#include <time.h>

#include <functional>
#include <utility>

#include "cases/sensor_reader.h"
#include "platform/host/clock.h"

class ParkedReaders {
 public:
  // `parked` counts the polls waiting inside the fake HAL.
  explicit ParkedReaders(std::function<int()> parked)
      : parked_(std::move(parked)), handler_(pthread_self()) {
    self() = this;
    inner_ = clock_ops_in_use();
    ops_ = *inner_;
    ops_.cond_timedwait = timedwait;
    ops_.sleep = sleep;
    clock_set_ops(&ops_);
  }
  ~ParkedReaders() {
    clock_set_ops(inner_);
    self() = nullptr;
  }
  // Waits (real time, bounded for a broken test) until every reader is
  // parked or gone.
  bool settle() const {
    for (int i = 0; i < 10000; i++) {
      int running = sensor_readers_running();
      if (running == 0 || parked_() >= running) return true;
      struct timespec ms = {0, 1000000};
      nanosleep(&ms, nullptr);
    }
    return false;
  }

 private:
  static ParkedReaders*& self() {
    static ParkedReaders* p;
    return p;
  }
  // The caller's lock is let go meanwhile: a reader may need it to end. The
  // caller checks its condition again after the wait, so an end signalled
  // meanwhile is not lost.
  static int timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* dl) {
    ParkedReaders* p = self();
    pthread_mutex_unlock(mutex);
    p->settle();
    pthread_mutex_lock(mutex);
    return p->inner_->cond_timedwait(cond, mutex, dl);
  }
  static int sleep(const struct timespec* d) {
    ParkedReaders* p = self();
    if (pthread_equal(pthread_self(), p->handler_)) p->settle();
    return p->inner_->sleep(d);
  }

  std::function<int()> parked_;
  pthread_t handler_;
  const clock_ops* inner_;
  clock_ops ops_;
};

#endif
