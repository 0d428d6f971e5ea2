#include "platform/host/testing/fake_clock.h"

#include <errno.h>
#include <pthread.h>

#include <atomic>

#include "platform/host/clock.h"

namespace hosttest {

static std::atomic<FakeClock*> g_clock{nullptr};

static int table_now(struct timespec* ts) { return g_clock.load()->do_now(ts); }
static time_t table_wall(void) { return g_clock.load()->do_wall(); }
static int table_sleep(const struct timespec* d) { return g_clock.load()->do_sleep(d); }
static int table_timedwait(pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* dl) {
  return g_clock.load()->do_timedwait(c, m, dl);
}
static int table_time_of_day(struct timeval* tv) { return g_clock.load()->do_time_of_day(tv); }
static struct tm* table_local_time(const time_t* t, struct tm* out) {
  return g_clock.load()->do_local_time(t, out);
}
static const struct clock_ops g_fake_ops = {table_now,       table_wall,        table_sleep,
                                            table_timedwait, table_time_of_day, table_local_time};

FakeClock::FakeClock()
    : previous_(g_clock.load()),
      previous_ops_(clock_ops_in_use()),
      now_{1000, 0},
      wall_base_(1767225600) {
  g_clock.store(this);
  clock_set_ops(&g_fake_ops);
}

FakeClock::~FakeClock() {
  g_clock.store(previous_);
  clock_set_ops(previous_ops_);
}

struct timespec FakeClock::now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

time_t FakeClock::wall() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wall_base_ + now_.tv_sec;
}

void FakeClock::advance_ms(int64_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  timespec_add_ms(&now_, ms);
}

static int64_t to_us(const struct timespec& ts) {
  return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

int64_t FakeClock::wall_us() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return (int64_t)wall_base_ * 1000000 + to_us(now_);
}

void FakeClock::set_read_step_us(int64_t us) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_step_us_ = us;
}

void FakeClock::script_wall_us(const std::vector<int64_t>& offsets) {
  std::lock_guard<std::mutex> lock(mutex_);
  int64_t base = (int64_t)wall_base_ * 1000000 + to_us(now_);
  for (int64_t off : offsets) script_us_.push_back(base + off);
}

void FakeClock::wall_read_locked() {
  int64_t step = read_step_us_;
  if (!script_us_.empty()) {
    step = script_us_.front() - ((int64_t)wall_base_ * 1000000 + to_us(now_));
    script_us_.pop_front();
    if (step < 0) step = 0;
  }
  int64_t ns = (int64_t)now_.tv_nsec + step % 1000000 * 1000;
  now_.tv_sec += (time_t)(step / 1000000 + ns / 1000000000);
  now_.tv_nsec = (long)(ns % 1000000000);
}

int64_t FakeClock::slept_ms() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slept_ms_;
}

int FakeClock::sleeps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sleeps_;
}

int FakeClock::timed_out_waits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timed_out_;
}

void FakeClock::set_real_wait_ms(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  real_wait_ms_ = ms;
}

int FakeClock::do_now(struct timespec* ts) {
  *ts = now();
  return 0;
}

time_t FakeClock::do_wall() {
  std::lock_guard<std::mutex> lock(mutex_);
  wall_read_locked();
  return wall_base_ + now_.tv_sec;
}

int FakeClock::do_time_of_day(struct timeval* tv) {
  std::lock_guard<std::mutex> lock(mutex_);
  wall_read_locked();
  tv->tv_sec = wall_base_ + now_.tv_sec;
  tv->tv_usec = now_.tv_nsec / 1000;
  return 0;
}

struct tm* FakeClock::do_local_time(const time_t* t, struct tm* out) {
  return gmtime_r(t, out);
}

int FakeClock::do_sleep(const struct timespec* d) {
  int64_t ms = (int64_t)d->tv_sec * 1000 + d->tv_nsec / 1000000;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    timespec_add_ms(&now_, ms);
    slept_ms_ += ms;
    sleeps_++;
  }
  sched_yield();
  return 0;
}

static bool before(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

int FakeClock::do_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                            const struct timespec* deadline) {
  int real_ms;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!before(now_, *deadline)) {
      timed_out_++;
      return ETIMEDOUT;
    }
    real_ms = real_wait_ms_;
  }
  // The condition measures the real monotonic clock (clock_cond_init).
  struct timespec real;
  clock_gettime(CLOCK_MONOTONIC, &real);
  timespec_add_ms(&real, real_ms);
  int rc = pthread_cond_timedwait(cond, mutex, &real);
  if (rc != ETIMEDOUT) return rc;
  std::lock_guard<std::mutex> lock(mutex_);
  if (before(now_, *deadline)) now_ = *deadline;
  timed_out_++;
  return ETIMEDOUT;
}

}  // namespace hosttest
