// The key queue: keys from the input thread and from test threads, taken by
// the menus and test screens in order.
#include "display/keyqueue.h"

#include <errno.h>
#include <pthread.h>
#include <string.h>

#include "base/mutex.h"
#include "base/scoped_mutex.h"
#include "display/input_internal.h"
#include "platform/host/clock.h"
#include "platform/host/operator_wait.h"

// The queue mutex guards the codes and their count; the condition is
// signalled after each append and waited on with the mutex.
static lc_mutex g_key_queue_mutex;
static pthread_cond_t g_key_queue_cond;
static pthread_once_t g_key_queue_once = PTHREAD_ONCE_INIT;
static int g_key_queue[KEY_QUEUE_MAX] GUARDED_BY(g_key_queue_mutex);
static int g_key_queue_len GUARDED_BY(g_key_queue_mutex);

// Each takes the queue mutex itself.
void key_queue_push(int code) EXCLUDES(g_key_queue_mutex);
int key_queue_length(void) EXCLUDES(g_key_queue_mutex);
void ui_clear_key_queue(void) EXCLUDES(g_key_queue_mutex);
int ui_wait_key(struct timespec* deadline) EXCLUDES(g_key_queue_mutex);

// Deadlines are on the monotonic clock; the condition must measure it too.
static void key_queue_init(void) { clock_cond_init(&g_key_queue_cond); }

void key_queue_push(int code) {
  pthread_once(&g_key_queue_once, key_queue_init);
  scoped_mutex hold(&g_key_queue_mutex);
  if (g_key_queue_len < KEY_QUEUE_MAX) {
    g_key_queue[g_key_queue_len++] = code;
    pthread_cond_signal(&g_key_queue_cond);
  }
}

int key_queue_length(void) {
  scoped_mutex hold(&g_key_queue_mutex);
  return g_key_queue_len;
}

void ui_push_result_key(int kind) {
  switch (kind) {
    case RESULT_KEY_BACK: key_queue_push(KEY_BACK); break;
    case RESULT_KEY_PASS: key_queue_push(KEY_VOLUMEDOWN); break;
    case RESULT_KEY_FAIL: key_queue_push(KEY_POWER); break;
    default: break;
  }
}

void ui_clear_key_queue(void) {
  scoped_mutex hold(&g_key_queue_mutex);
  g_key_queue_len = 0;
}

// Moves the deadline one second on. A deadline that lags behind the clock
// (the caller noted it long ago) restarts from now, so that each step really
// waits a second instead of timing out at once.
static void advance_deadline(struct timespec* deadline) {
  struct timespec now;
  timespec_add_ms(deadline, 1000);
  if (clock_now(&now) == 0 && timespec_diff_ms(deadline, &now) <= 0) {
    *deadline = now;
    timespec_add_ms(deadline, 1000);
  }
}

int ui_wait_key(struct timespec* deadline) {
  pthread_once(&g_key_queue_once, key_queue_init);
  scoped_mutex hold(&g_key_queue_mutex);
  while (g_key_queue_len == 0) {
    operator_wait(OPERATOR_WAIT_KEY);
    advance_deadline(deadline);
    int rc = clock_cond_timedwait(&g_key_queue_cond, hold.mutex(), deadline);
    if (rc != 0 && g_key_queue_len == 0) return rc;
  }
  int key = g_key_queue[0];
  g_key_queue_len--;
  memmove(&g_key_queue[0], &g_key_queue[1], (size_t)g_key_queue_len * sizeof(g_key_queue[0]));
  return key;
}
