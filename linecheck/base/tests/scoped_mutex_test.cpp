#include "base/scoped_mutex.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include "base/mutex.h"

namespace {

// Static, as every lc_mutex of the program is: no set-up before first use.
lc_mutex g_mutex;

// The pthread mutex behind `m`, as a condition wait gets it.
pthread_mutex_t* native_of(lc_mutex* m) {
  scoped_mutex hold(m);
  return hold.mutex();
}

TEST(ScopedMutex, HoldsItsMutexUntilTheEndOfTheBlock) {
  pthread_mutex_t* native;
  {
    scoped_mutex hold(&g_mutex);
    native = hold.mutex();
    EXPECT_EQ(pthread_mutex_trylock(native), EBUSY);
  }
  ASSERT_EQ(pthread_mutex_trylock(native), 0);
  pthread_mutex_unlock(native);
}

TEST(ScopedMutex, LockAndUnlockTakeTheMutexItHolds) {
  pthread_mutex_t* native = native_of(&g_mutex);
  g_mutex.lock();
  EXPECT_EQ(pthread_mutex_trylock(native), EBUSY);
  g_mutex.unlock();
  ASSERT_EQ(pthread_mutex_trylock(native), 0);
  pthread_mutex_unlock(native);
}

}  // namespace
