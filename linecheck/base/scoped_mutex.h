// scoped_mutex: holds a pthread mutex from its construction to the end of
// the enclosing block, so that every return path lets go of it. The mutex
// stays reachable for condition waits (`mutex`).
#pragma once

#include <pthread.h>

struct scoped_mutex {
  explicit scoped_mutex(pthread_mutex_t* m) : mutex(m) { pthread_mutex_lock(mutex); }
  ~scoped_mutex() { pthread_mutex_unlock(mutex); }
  scoped_mutex(const scoped_mutex&) = delete;
  scoped_mutex& operator=(const scoped_mutex&) = delete;

  pthread_mutex_t* const mutex;
};
