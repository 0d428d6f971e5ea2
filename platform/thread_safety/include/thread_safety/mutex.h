// Mutex is a std::mutex that clang's thread-safety analysis knows as a lock,
// and MutexLock holds one for a scope. The standard library's mutex carries
// no annotations, so data guarded by one cannot be checked; guarded by a
// Mutex it can:
//
//   Mutex mutex;
//   int count GUARDED_BY(mutex);
//   void bumpLocked() REQUIRES(mutex) { ++count; }
//   void bump() EXCLUDES(mutex) { MutexLock lock(mutex); bumpLocked(); }
//
// Thread rules: a Mutex is locked and unlocked on the same thread, is not
// recursive, and must outlive every lock on it. A MutexLock belongs to the
// thread that made it. Waiting on a condition: a std::condition_variable
// waits on the MutexLock's forWait(). The wait releases the mutex while it
// sleeps and holds it again when it returns, so to the analysis the mutex
// is held throughout; guarded data may still have changed across the wait,
// as with any condition wait.
#pragma once

#include <mutex>

#include "thread_safety/annotations.h"

namespace thread_safety {

class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  // Locks the mutex if no thread holds it; returns whether it did.
  bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

  // Tells the analysis that the calling thread holds the mutex where it
  // cannot see so itself. Checks nothing at run time.
  void assertHeld() const ASSERT_CAPABILITY(this) {}

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds `mutex` from construction to destruction.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // The held lock in the form std::condition_variable waits on. Only for
  // such waits: unlocking or releasing it would hide the change from the
  // analysis.
  std::unique_lock<std::mutex>& forWait() { return lock_; }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace thread_safety
