// lc_mutex: a pthread mutex that clang's thread-safety analysis knows as a
// lock, so that data guarded by it is checked at compile time:
//
//   static lc_mutex queue_lock;
//   static int queued GUARDED_BY(queue_lock);
//   static void drop_locked(void) REQUIRES(queue_lock) { queued = 0; }
//
// It is locked through scoped_mutex (scoped_mutex.h) or lock()/unlock().
// Statics need no set-up: the mutex starts as PTHREAD_MUTEX_INITIALIZER, at
// compile time. Condition waits use the pthread mutex underneath, which
// only scoped_mutex hands out (scoped_mutex::mutex()).
//
// Thread rules: as a pthread mutex: not recursive, unlocked by the thread
// that locked it, and never copied or moved.
#pragma once

#include <pthread.h>

#include "thread_safety/annotations.h"

struct CAPABILITY("mutex") lc_mutex {
  constexpr lc_mutex() = default;
  lc_mutex(const lc_mutex&) = delete;
  lc_mutex& operator=(const lc_mutex&) = delete;

  void lock() ACQUIRE() { pthread_mutex_lock(&native_); }
  void unlock() RELEASE() { pthread_mutex_unlock(&native_); }

 private:
  friend struct scoped_mutex;
  pthread_mutex_t native_ = PTHREAD_MUTEX_INITIALIZER;
};
