// How clang's thread-safety analysis sees lc_mutex and scoped_mutex: the
// clean case (the forms linecheck uses, a condition wait among them) must
// compile without a diagnostic, and each misuse below must be rejected with
// the diagnostic its line names. Compiled one case at a time by
// check_analysis.cmake; under GCC every case compiles cleanly.
//
// expect unguarded_read: reading variable 'queued' requires holding mutex 'queue_lock'
// expect unguarded_write: writing variable 'queued' requires holding mutex 'queue_lock' exclusively
// expect after_scope: reading variable 'queued' requires holding mutex 'queue_lock'
// expect requires_not_held: calling function 'drop_locked' requires holding mutex 'queue_lock' exclusively
// expect excludes_held: cannot call function 'push' while mutex 'queue_lock' is held
// expect locked_twice: acquiring mutex 'queue_lock' that is already held
// expect left_locked: mutex 'queue_lock' is still held at the end of function
#include <pthread.h>

#include "base/mutex.h"
#include "base/scoped_mutex.h"

namespace {

lc_mutex queue_lock;
pthread_cond_t queue_cond = PTHREAD_COND_INITIALIZER;
int queued GUARDED_BY(queue_lock) = 0;

void drop_locked(void) REQUIRES(queue_lock) { queued = 0; }

void push(void) EXCLUDES(queue_lock) {
  scoped_mutex hold(&queue_lock);
  queued++;
  pthread_cond_signal(&queue_cond);
}

int take(void) EXCLUDES(queue_lock) {
  scoped_mutex hold(&queue_lock);
  while (queued == 0) pthread_cond_wait(&queue_cond, hold.mutex());
  return queued--;
}

void drop(void) EXCLUDES(queue_lock) {
  queue_lock.lock();
  drop_locked();
  queue_lock.unlock();
}

}  // namespace

// Outside the namespace, so that GCC does not warn of a case left unused.
#if defined(CASE_unguarded_read)
int peek(void) { return queued; }
#elif defined(CASE_unguarded_write)
void reset(void) { queued = 0; }
#elif defined(CASE_after_scope)
int after_scope(void) {
  { scoped_mutex hold(&queue_lock); }
  return queued;
}
#elif defined(CASE_requires_not_held)
void drop_unlocked(void) { drop_locked(); }
#elif defined(CASE_excludes_held)
void push_held(void) {
  scoped_mutex hold(&queue_lock);
  push();
}
#elif defined(CASE_locked_twice)
void lock_twice(void) {
  scoped_mutex hold(&queue_lock);
  scoped_mutex again(&queue_lock);
}
#elif defined(CASE_left_locked)
void leave_locked(void) { queue_lock.lock(); }
#endif

int main() {
  push();
  take();
  drop();
  return 0;
}
