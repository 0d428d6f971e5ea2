// scoped_mutex: holds an lc_mutex (mutex.h) from its construction to the
// end of the enclosing block, so that every return path lets go of it; to
// clang's thread-safety analysis it is that mutex's scoped lock. The mutex
// stays reachable for condition waits (`mutex`).
#pragma once

#include <pthread.h>

#include "base/mutex.h"
#include "thread_safety/annotations.h"

struct SCOPED_CAPABILITY scoped_mutex {
  explicit scoped_mutex(lc_mutex* m) ACQUIRE(m) : held_(m) { held_->lock(); }
  ~scoped_mutex() RELEASE() { held_->unlock(); }
  scoped_mutex(const scoped_mutex&) = delete;
  scoped_mutex& operator=(const scoped_mutex&) = delete;

  // The held pthread mutex, for pthread_cond_wait and its timed forms only.
  // The wait lets go of it while it sleeps and holds it again when it
  // returns, so to the analysis the mutex is held throughout; the guarded
  // data may still have changed across the wait. Never unlock it directly:
  // the analysis would not see that.
  pthread_mutex_t* mutex() const { return &held_->native_; }

 private:
  lc_mutex* const held_;
};
