// The clock and sleep seam and its default on the system clocks.
#include "platform/host/clock.h"

#include <errno.h>

#include <atomic>

static int default_now(struct timespec* ts) { return clock_gettime(CLOCK_MONOTONIC, ts); }
static time_t default_wall(void) { return time(NULL); }

static int default_sleep(const struct timespec* duration) {
  struct timespec left = *duration;
  while (nanosleep(&left, &left) < 0) {
    if (errno != EINTR) return -1;
  }
  return 0;
}

static int default_time_of_day(struct timeval* tv) { return gettimeofday(tv, NULL); }

static const struct clock_ops g_default_ops = {default_now,         default_wall,
                                               default_sleep,       pthread_cond_timedwait,
                                               default_time_of_day, localtime_r};
static std::atomic<const struct clock_ops*> g_ops{&g_default_ops};

const struct clock_ops* clock_default_ops(void) { return &g_default_ops; }
const struct clock_ops* clock_ops_in_use(void) { return g_ops.load(); }
void clock_set_ops(const struct clock_ops* ops) { g_ops.store(ops ? ops : &g_default_ops); }

int clock_now(struct timespec* ts) { return g_ops.load()->now(ts); }
time_t clock_wall(void) { return g_ops.load()->wall(); }
int clock_sleep(const struct timespec* duration) { return g_ops.load()->sleep(duration); }
int clock_time_of_day(struct timeval* tv) { return g_ops.load()->time_of_day(tv); }
struct tm* clock_local_time(time_t t, struct tm* out) {
  return g_ops.load()->local_time(&t, out);
}

int clock_sleep_ms(int64_t ms) { return clock_sleep_us(ms * 1000); }

int clock_sleep_us(int64_t us) {
  if (us < 0) us = 0;
  struct timespec d;
  d.tv_sec = (time_t)(us / 1000000);
  d.tv_nsec = (long)(us % 1000000) * 1000;
  return clock_sleep(&d);
}

int clock_cond_init(pthread_cond_t* cond) {
  pthread_condattr_t attr;
  int rc = pthread_condattr_init(&attr);
  if (rc != 0) return rc;
  rc = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  if (rc == 0) rc = pthread_cond_init(cond, &attr);
  pthread_condattr_destroy(&attr);
  return rc;
}

int clock_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                         const struct timespec* deadline) {
  return g_ops.load()->cond_timedwait(cond, mutex, deadline);
}

void timespec_add_ms(struct timespec* ts, int64_t ms) {
  int64_t ns = (int64_t)ts->tv_nsec + (ms % 1000) * 1000000;
  int64_t sec = (int64_t)ts->tv_sec + ms / 1000;
  sec += ns / 1000000000;
  ns %= 1000000000;
  if (ns < 0) {
    ns += 1000000000;
    sec -= 1;
  }
  ts->tv_sec = (time_t)sec;
  ts->tv_nsec = (long)ns;
}

int64_t timespec_diff_ms(const struct timespec* later, const struct timespec* earlier) {
  return ((int64_t)later->tv_sec - (int64_t)earlier->tv_sec) * 1000 +
         ((int64_t)later->tv_nsec - (int64_t)earlier->tv_nsec) / 1000000;
}
