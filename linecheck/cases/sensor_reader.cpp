// Sensor reader threads with a bounded end; see sensor_reader.h.
#include "cases/sensor_reader.h"

#include <errno.h>
#include <pthread.h>
#include <string.h>

#include <atomic>

#include "base/log.h"
#include "cases/sensor_hal.h"
#include "platform/host/clock.h"

struct sensor_reader {
  pthread_mutex_t lock;  // held by the reader while it may touch shared state
  pthread_cond_t ended_cond;
  void (*body)(struct sensor_reader* reader);
  bool ended;         // the body returned
  bool given_up;      // the handler let go while the reader ran
  bool handler_gone;  // the handler let go
};

namespace {

std::atomic<int> g_given_up{0};
std::atomic<int> g_running{0};

void free_reader(sensor_reader* r) {
  pthread_cond_destroy(&r->ended_cond);
  pthread_mutex_destroy(&r->lock);
  delete r;
}

void* run_reader(void* arg) {
  sensor_reader* r = static_cast<sensor_reader*>(arg);
  // The body runs with the lock held except inside its polls, and returns
  // with it held.
  pthread_mutex_lock(&r->lock);
  if (!r->given_up) r->body(r);
  r->ended = true;
  pthread_cond_broadcast(&r->ended_cond);
  const bool last = r->handler_gone;
  if (r->given_up) g_given_up--;
  pthread_mutex_unlock(&r->lock);
  if (last) free_reader(r);
  g_running--;
  return nullptr;
}

}  // namespace

sensor_reader* sensor_reader_start(void (*body)(sensor_reader* reader), const char* who) {
  sensor_reader* r = new sensor_reader;
  pthread_mutex_init(&r->lock, nullptr);
  clock_cond_init(&r->ended_cond);
  r->body = body;
  r->ended = r->given_up = r->handler_gone = false;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  g_running++;
  int err = pthread_create(&thread, &attr, run_reader, r);
  pthread_attr_destroy(&attr);
  if (err != 0) {
    g_running--;
    LOGE("%s: mmitest thread start failed[%d][%s][%d]\n", who, err, strerror(err), __LINE__);
    free_reader(r);
    return nullptr;
  }
  return r;
}

int sensor_reader_poll(sensor_reader* r, const char* who, sensors_event_t* buf, int count) {
  pthread_mutex_unlock(&r->lock);
  int n = who != nullptr ? sensor_poll_logged(who, buf, count) : sensor_poll(buf, count);
  pthread_mutex_lock(&r->lock);
  return r->given_up ? SENSOR_READER_GIVEN_UP : n;
}

struct timespec sensor_reader_grace(void) {
  struct timespec deadline;
  clock_now(&deadline);
  timespec_add_ms(&deadline, SENSOR_READER_GRACE_MS);
  return deadline;
}

int sensor_reader_end(sensor_reader* r, const struct timespec* deadline, void (*stop)(void)) {
  pthread_mutex_lock(&r->lock);
  int rc = 0;
  while (!r->ended && rc == 0) rc = clock_cond_timedwait(&r->ended_cond, &r->lock, deadline);
  if (!r->ended) {
    pthread_mutex_unlock(&r->lock);
    // Off outside the lock: the reader may be switching too.
    if (stop != nullptr) stop();
    struct timespec grace = sensor_reader_grace();
    pthread_mutex_lock(&r->lock);
    rc = 0;
    while (!r->ended && rc == 0) rc = clock_cond_timedwait(&r->ended_cond, &r->lock, &grace);
  }
  const bool ended = r->ended;
  r->handler_gone = true;
  if (!ended) {
    r->given_up = true;
    g_given_up++;
  }
  pthread_mutex_unlock(&r->lock);
  if (ended) free_reader(r);
  return ended ? 0 : -1;
}

int sensor_readers_given_up(void) { return g_given_up; }

int sensor_readers_running(void) { return g_running; }
