// Clock and sleep: the one place where linecheck reads the time, sleeps and
// waits on a condition with a deadline, so that tests can run 1 s key waits,
// 30 s time-outs and blink loops in milliseconds.
//
// Deadlines are on the monotonic clock (clock_now()). A condition variable
// waited on with clock_cond_timedwait() must have been set up with
// clock_cond_init(), which makes it measure that same clock. clock_wall()
// is the wall-clock time, for the logs that report seconds of day;
// clock_time_of_day() is the same clock in microseconds and
// clock_local_time() turns its seconds into the local date and time.
//
// Thread rules: any thread may call these. clock_set_ops() is for tests.
#pragma once

#include <pthread.h>
#include <stdint.h>
#include <sys/time.h>
#include <time.h>

struct clock_ops {
  int (*now)(struct timespec* ts);  // monotonic
  time_t (*wall)(void);             // seconds since the epoch
  int (*sleep)(const struct timespec* duration);
  // As pthread_cond_timedwait(), deadline on the monotonic clock: 0 when
  // woken, ETIMEDOUT at the deadline, another error number on failure.
  int (*cond_timedwait)(pthread_cond_t* cond, pthread_mutex_t* mutex,
                        const struct timespec* deadline);
  int (*time_of_day)(struct timeval* tv);                     // as gettimeofday()
  struct tm* (*local_time)(const time_t* t, struct tm* out);  // as localtime_r()
};

const struct clock_ops* clock_default_ops(void);
// The table in use.
const struct clock_ops* clock_ops_in_use(void);
// Installs a table; NULL restores the default. It must outlive its use.
void clock_set_ops(const struct clock_ops* ops);

int clock_now(struct timespec* ts);
time_t clock_wall(void);
int clock_sleep(const struct timespec* duration);
int clock_time_of_day(struct timeval* tv);
// NULL when the time cannot be converted.
struct tm* clock_local_time(time_t t, struct tm* out);
int clock_sleep_ms(int64_t ms);
int clock_sleep_us(int64_t us);
int clock_cond_init(pthread_cond_t* cond);
int clock_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                         const struct timespec* deadline);

// Time arithmetic on normalised timespecs.
void timespec_add_ms(struct timespec* ts, int64_t ms);
int64_t timespec_diff_ms(const struct timespec* later, const struct timespec* earlier);
