// Holds a handler's short pause before its verdict wait until its worker has
// queued a key, so that the worker's key always comes before the wait: a
// case whose worker can finish early must keep that key.
#pragma once

#include <pthread.h>
#include <stdint.h>
#include <time.h>

#include <atomic>

#include "display/input_internal.h"
#include "platform/host/clock.h"
#include "platform/host/testing/wait.h"

class WorkerFirst {
 public:
  explicit WorkerFirst(int pause_ms) : pause_ms_(pause_ms), handler_(pthread_self()) {
    self() = this;
    inner_ = clock_ops_in_use();
    ops_ = *inner_;
    ops_.sleep = sleep;
    clock_set_ops(&ops_);
  }
  ~WorkerFirst() {
    clock_set_ops(inner_);
    self() = nullptr;
  }
  bool held() const { return held_; }

 private:
  static WorkerFirst*& self() {
    static WorkerFirst* w;
    return w;
  }
  static int sleep(const struct timespec* d) {
    WorkerFirst* w = self();
    int64_t ms = (int64_t)d->tv_sec * 1000 + d->tv_nsec / 1000000;
    if (pthread_equal(pthread_self(), w->handler_) && ms == w->pause_ms_) {
      // Bounded so that a broken case fails (held() is false) instead of
      // hanging.
      w->held_ = hosttest::poll_until([] { return key_queue_length() > 0; });
    }
    return w->inner_->sleep(d);
  }
  int pause_ms_;
  pthread_t handler_;
  const clock_ops* inner_;
  clock_ops ops_;
  std::atomic<bool> held_{false};
};
