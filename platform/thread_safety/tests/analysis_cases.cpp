// Code that the thread-safety analysis must accept (CASE_clean) and one
// misuse per CASE_<name>, each of which it must reject with the diagnostic
// that check_analysis.cmake expects. Compiled one case at a time; under GCC
// every case compiles without a warning, since the annotations vanish.
#include <pthread.h>

#include <condition_variable>

#include "thread_safety/mutex.h"

using thread_safety::Mutex;
using thread_safety::MutexLock;

namespace {

class Counter {
 public:
  void bump() EXCLUDES(mutex) {
    MutexLock lock(mutex);
    bumpLocked();
    changed.notify_all();
  }
  void waitFor(int n) EXCLUDES(mutex) {
    MutexLock lock(mutex);
    while (count < n) changed.wait(lock.forWait());
  }
  bool tryBump() EXCLUDES(mutex) {
    if (!mutex.try_lock()) return false;
    bumpLocked();
    mutex.unlock();
    return true;
  }
  int heldElsewhere() {
    mutex.assertHeld();
    return count;
  }
#if defined(CASE_unguarded_read)
  int peek() { return count; }
#elif defined(CASE_unguarded_write)
  void reset() { count = 0; }
#elif defined(CASE_requires_not_held)
  void bumpUnlocked() { bumpLocked(); }
#elif defined(CASE_excludes_held)
  void bumpTwice() {
    MutexLock lock(mutex);
    bump();
  }
#elif defined(CASE_locked_twice)
  void lockTwice() {
    MutexLock lock(mutex);
    MutexLock again(mutex);
  }
#elif defined(CASE_after_scope)
  int afterScope() {
    { MutexLock lock(mutex); }
    return count;
  }
#elif defined(CASE_pointee_unguarded)
  int readPointee() { return *shared; }
#elif defined(CASE_left_locked)
  void leaveLocked() { mutex.lock(); }
#endif

 private:
  void bumpLocked() REQUIRES(mutex) {
    ++count;
    ++*shared;
  }

  Mutex mutex;
  std::condition_variable changed;
  int count GUARDED_BY(mutex) = 0;
  int storage = 0;
  int* shared PT_GUARDED_BY(mutex) = &storage;
};

// A lock of another kind, annotated with the macros alone: a pthread mutex.
class CAPABILITY("mutex") PthreadLock {
 public:
  void lock() ACQUIRE() { pthread_mutex_lock(&mutex_); }
  void unlock() RELEASE() { pthread_mutex_unlock(&mutex_); }
  pthread_mutex_t* native() RETURN_CAPABILITY(this) { return &mutex_; }

 private:
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
};

PthreadLock g_tableLock;
int g_table GUARDED_BY(g_tableLock) = 0;

void setTable(int value) REQUIRES(g_tableLock) { g_table = value; }

void fillTable() {
  g_tableLock.lock();
  setTable(1);
  g_tableLock.unlock();
#if defined(CASE_pthread_unguarded)
  setTable(2);
#endif
}

}  // namespace

int main() {
  Counter counter;
  counter.bump();
  counter.waitFor(1);
  counter.tryBump();
  fillTable();
  return 0;
}
