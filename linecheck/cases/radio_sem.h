// A counting semaphore whose timed waits go through the clock seam, for the
// radio tests' hand-offs between HAL threads, workers and the case handler.
//
// The mutex and condition are set up once and never torn down, so a late
// post from a HAL thread after the scan gave up is harmless; "reset" sets the
// count back to 0.
#pragma once

#include <pthread.h>
#include <time.h>

struct radio_sem {
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  int ready;  // condition set up on the monotonic clock
  int count;
};

#define RADIO_SEM_INITIALIZER \
  { PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, 0 }

void radio_sem_reset(struct radio_sem* sem);
void radio_sem_post(struct radio_sem* sem);
// Takes one count, waiting until the monotonic deadline (clock_now()) at the
// latest: 0, or ETIMEDOUT (or another error number of the wait).
int radio_sem_timedwait(struct radio_sem* sem, const struct timespec* deadline);
// Takes one count, waiting as long as it takes.
void radio_sem_wait(struct radio_sem* sem);
int radio_sem_value(struct radio_sem* sem);
