/* A sensors module for host runs and tests, loaded through hw_get_module from
 * the device root's module directory ("sensors.default.so").
 *
 * The text file "fake_sensors.txt" beside the library scripts it; it is read
 * each time the poll device is opened. One statement a line, '#' starts a
 * comment:
 *
 *   sensor <handle> <type> <name>   a listed sensor; the name "-" is none
 *   count <n>                       list count reported instead of the real one
 *   fail open [errno]               opening the poll device fails
 *   fail activate_on <handle> [errno]
 *   fail activate_off <handle> [errno]
 *   fail setdelay <handle> [errno]
 *   batch <ms>                      a batch of events, due <ms> after the
 *                                   previous one was delivered (the first:
 *                                   after the device was opened)
 *   event <type> <v0> <v1> <v2> [version]   an event of the current batch
 *   pollfail [errno]                poll fails once every batch before it
 *                                   was delivered (and from then on)
 *   pollblock                       a poll that reaches it blocks until a
 *                                   sensor is switched off, then returns 0
 *   pollhang                        a poll that reaches it never returns
 *                                   (until fake_sensors_release())
 *   idle block                      a poll with nothing due waits, as a real
 *                                   HAL does, until a batch is due or
 *                                   pushed or a sensor is switched off, and
 *                                   then returns 0 (default: it returns 0
 *                                   after a few milliseconds)
 *
 * Errors are positive numbers in the script and come back negated; the
 * default is EIO. Every call is recorded, one line each ("open poll",
 * "list 3", "activate 2 1", "setDelay 2 50000000", "poll 16 -> 3"; polls that
 * found nothing due are only counted). fake_sensors_record() hands the record
 * to tests; fake_sensors_push() adds a batch while the device runs. */
#define _GNU_SOURCE
#include <hardware/sensors.h>

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define EXPORT __attribute__((visibility("default")))
#define MAX_SENSORS 32
#define MAX_EVENTS 512
#define MAX_BATCHES 256
#define MAX_FAILS 32
#define RECORD_BYTES 65536
#define IDLE_WAIT_NS 5000000L

struct fake_event {
  int type;
  float v[3];
  int version;
};

struct fake_batch {
  long delay_ms;
  int first_event; /* index into events */
  int event_count;
  int poll_error; /* non-zero: this entry is a poll failure */
  int hang;       /* HANG_UNTIL_OFF or HANG_FOR_EVER: this entry is a poll that waits */
};

#define HANG_UNTIL_OFF 1
#define HANG_FOR_EVER 2

struct fake_fail {
  char what[16];
  int handle;
  int err;
};

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static char g_names[MAX_SENSORS][64];
static struct sensor_t g_sensors[MAX_SENSORS];
static int g_sensor_count;
static int g_count_override;
static int g_has_count_override;
static struct fake_event g_events[MAX_EVENTS];
static int g_event_count;
static struct fake_batch g_batches[MAX_BATCHES];
static int g_batch_count;
static int g_next_batch;
static struct fake_fail g_fails[MAX_FAILS];
static int g_fail_count;
static int g_open_error;
static int g_script_read;
static struct timespec g_last_delivery;
static char g_record[RECORD_BYTES];
static size_t g_record_len;
static int g_polls;
/* Waiting polls: they wake on a switch-off or the release. */
static pthread_cond_t g_wake = PTHREAD_COND_INITIALIZER;
static long g_switch_offs;
static int g_released;
static int g_inside; /* polls inside a pollblock or pollhang entry, or idle */
static int g_idle_block;

/* A poll waiting inside the module, with what ends its wait. A poll that has
 * been woken but has not run again yet is no longer waiting: a test that lets
 * time move only while every reader waits must not take a reader that is
 * about to return for one that waits. */
struct waiter {
  int hang;              /* HANG_UNTIL_OFF, HANG_FOR_EVER, or 0 for an idle wait */
  long offs;             /* switch-offs when it began */
  int batches;           /* batches when it began (idle waits) */
  int timed;             /* an idle wait until a batch is due at `until` */
  struct timespec until; /* CLOCK_REALTIME */
  struct waiter* next;
};
static struct waiter* g_waiters;

static void waiter_add(struct waiter* w) {
  w->next = g_waiters;
  g_waiters = w;
  g_inside++;
}

static void waiter_remove(struct waiter* w) {
  struct waiter** p = &g_waiters;
  while (*p != NULL && *p != w) p = &(*p)->next;
  if (*p != NULL) *p = w->next;
  g_inside--;
}

/* Whether nothing has ended w's wait yet. */
static int waiter_still_waits(const struct waiter* w) {
  if (g_released) return 0;
  if (w->hang == HANG_FOR_EVER) return 1;
  if (g_switch_offs != w->offs) return 0;
  if (w->hang == HANG_UNTIL_OFF) return 1;
  if (g_batch_count != w->batches) return 0;
  if (w->timed) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec > w->until.tv_sec ||
        (now.tv_sec == w->until.tv_sec && now.tv_nsec >= w->until.tv_nsec)) {
      return 0;
    }
  }
  return 1;
}

static void record(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  size_t room = sizeof(g_record) - g_record_len;
  if (room > 1) {
    int n = vsnprintf(g_record + g_record_len, room - 1, format, ap);
    if (n > 0) {
      g_record_len += (size_t)n < room - 2 ? (size_t)n : room - 2;
      g_record[g_record_len++] = '\n';
      g_record[g_record_len] = '\0';
    }
  }
  va_end(ap);
}

static void script_path(char* out, size_t size) {
  Dl_info info;
  out[0] = '\0';
  if (dladdr((void*)&record, &info) == 0 || info.dli_fname == NULL) return;
  snprintf(out, size, "%s", info.dli_fname);
  char* slash = strrchr(out, '/');
  if (slash == NULL) {
    snprintf(out, size, "fake_sensors.txt");
  } else {
    slash[1] = '\0';
    strncat(out, "fake_sensors.txt", size - strlen(out) - 1);
  }
}

static int error_of(const char* text) {
  int err = text != NULL ? atoi(text) : 0;
  return err > 0 ? err : EIO;
}

static struct fake_batch* new_batch(long delay_ms) {
  if (g_batch_count >= MAX_BATCHES) return NULL;
  struct fake_batch* b = &g_batches[g_batch_count++];
  memset(b, 0, sizeof(*b));
  b->delay_ms = delay_ms;
  b->first_event = g_event_count;
  return b;
}

static void add_event(struct fake_batch* b, int type, const float v[3], int version) {
  if (b == NULL || g_event_count >= MAX_EVENTS) return;
  struct fake_event* e = &g_events[g_event_count++];
  e->type = type;
  memcpy(e->v, v, sizeof(e->v));
  e->version = version;
  b->event_count++;
}

static void read_script_locked(void) {
  g_sensor_count = 0;
  g_has_count_override = 0;
  g_event_count = 0;
  g_batch_count = 0;
  g_next_batch = 0;
  g_fail_count = 0;
  g_open_error = 0;
  g_idle_block = 0;
  g_script_read = 1;
  char path[PATH_MAX];
  script_path(path, sizeof(path));
  FILE* f = fopen(path, "re");
  if (f == NULL) return;
  char line[256];
  struct fake_batch* batch = NULL;
  while (fgets(line, sizeof(line), f) != NULL) {
    line[strcspn(line, "\r\n")] = '\0';
    char word[32] = "";
    int used = 0;
    if (sscanf(line, " %31s %n", word, &used) < 1 || word[0] == '#') continue;
    const char* rest = line + used;
    if (strcmp(word, "sensor") == 0 && g_sensor_count < MAX_SENSORS) {
      int handle, type, n = 0;
      if (sscanf(rest, "%d %d %n", &handle, &type, &n) < 2) continue;
      struct sensor_t* s = &g_sensors[g_sensor_count];
      memset(s, 0, sizeof(*s));
      snprintf(g_names[g_sensor_count], sizeof(g_names[0]), "%s", rest + n);
      s->name = strcmp(rest + n, "-") == 0 ? NULL : g_names[g_sensor_count];
      s->vendor = "lc_host";
      s->version = 1;
      s->handle = handle;
      s->type = type;
      g_sensor_count++;
    } else if (strcmp(word, "count") == 0) {
      g_has_count_override = 1;
      g_count_override = atoi(rest);
    } else if (strcmp(word, "fail") == 0 && g_fail_count < MAX_FAILS) {
      char what[16] = "";
      char a[16] = "", b[16] = "";
      if (sscanf(rest, "%15s %15s %15s", what, a, b) < 1) continue;
      if (strcmp(what, "open") == 0) {
        g_open_error = error_of(a);
        continue;
      }
      struct fake_fail* ff = &g_fails[g_fail_count++];
      snprintf(ff->what, sizeof(ff->what), "%s", what);
      ff->handle = atoi(a);
      ff->err = error_of(b);
    } else if (strcmp(word, "batch") == 0) {
      batch = new_batch(atol(rest));
    } else if (strcmp(word, "event") == 0) {
      int type, version = (int)sizeof(sensors_event_t);
      float v[3] = {0, 0, 0};
      if (sscanf(rest, "%d %f %f %f %d", &type, &v[0], &v[1], &v[2], &version) < 1) continue;
      if (batch == NULL) batch = new_batch(0);
      add_event(batch, type, v, version);
    } else if (strcmp(word, "idle") == 0) {
      g_idle_block = strncmp(rest, "block", 5) == 0;
    } else if (strcmp(word, "pollblock") == 0 || strcmp(word, "pollhang") == 0) {
      struct fake_batch* b = new_batch(0);
      if (b != NULL) b->hang = strcmp(word, "pollblock") == 0 ? HANG_UNTIL_OFF : HANG_FOR_EVER;
      batch = NULL;
    } else if (strcmp(word, "pollfail") == 0) {
      struct fake_batch* b = new_batch(0);
      if (b != NULL) b->poll_error = error_of(rest);
      batch = NULL;
    }
  }
  fclose(f);
}

static int handle_of_type(int type) {
  for (int i = 0; i < g_sensor_count; i++) {
    if (g_sensors[i].type == type) return g_sensors[i].handle;
  }
  return -1;
}

static int failure(const char* what, int handle) {
  for (int i = 0; i < g_fail_count; i++) {
    if (strcmp(g_fails[i].what, what) == 0 && g_fails[i].handle == handle) return -g_fails[i].err;
  }
  return 0;
}

static long ms_since(const struct timespec* then) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - then->tv_sec) * 1000L + (now.tv_nsec - then->tv_nsec) / 1000000L;
}

static int get_sensors_list(struct sensors_module_t* module, struct sensor_t const** list) {
  (void)module;
  pthread_mutex_lock(&g_lock);
  if (!g_script_read) read_script_locked();
  int count = g_has_count_override ? g_count_override : g_sensor_count;
  *list = g_sensors;
  record("list %d", count);
  pthread_mutex_unlock(&g_lock);
  return count;
}

static int poll_activate(struct sensors_poll_device_t* dev, int handle, int enabled) {
  (void)dev;
  pthread_mutex_lock(&g_lock);
  record("activate %d %d", handle, enabled);
  if (!enabled) {
    g_switch_offs++;
    pthread_cond_broadcast(&g_wake);
  }
  int rc = failure(enabled ? "activate_on" : "activate_off", handle);
  pthread_mutex_unlock(&g_lock);
  return rc;
}

static int poll_set_delay(struct sensors_poll_device_t* dev, int handle, int64_t ns) {
  (void)dev;
  pthread_mutex_lock(&g_lock);
  record("setDelay %d %lld", handle, (long long)ns);
  int rc = failure("setdelay", handle);
  pthread_mutex_unlock(&g_lock);
  return rc;
}

static int poll_events(struct sensors_poll_device_t* dev, sensors_event_t* data, int count) {
  (void)dev;
  long wait_ms = -1;
  pthread_mutex_lock(&g_lock);
  g_polls++;
  if (g_next_batch < g_batch_count) {
    struct fake_batch* b = &g_batches[g_next_batch];
    if (b->hang != 0) {
      int hang = b->hang;
      long offs = g_switch_offs;
      record("poll %d waits", count);
      struct waiter w = {hang, offs, 0, 0, {0, 0}, NULL};
      waiter_add(&w);
      while (!g_released && (hang == HANG_FOR_EVER || g_switch_offs == offs)) {
        pthread_cond_wait(&g_wake, &g_lock);
      }
      waiter_remove(&w);
      if (g_next_batch < g_batch_count && &g_batches[g_next_batch] == b) g_next_batch++;
      clock_gettime(CLOCK_MONOTONIC, &g_last_delivery);
      record("poll %d -> 0", count);
      pthread_mutex_unlock(&g_lock);
      return 0;
    }
    if (b->poll_error != 0) {
      int err = b->poll_error;
      record("poll %d -> %d", count, -err);
      pthread_mutex_unlock(&g_lock);
      return -err;
    }
    long since = ms_since(&g_last_delivery);
    if (since >= b->delay_ms) {
      int n = b->event_count < count ? b->event_count : count;
      struct timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      for (int i = 0; i < n; i++) {
        const struct fake_event* e = &g_events[b->first_event + i];
        memset(&data[i], 0, sizeof(data[i]));
        data[i].version = e->version;
        data[i].sensor = handle_of_type(e->type);
        data[i].type = e->type;
        data[i].timestamp = (int64_t)now.tv_sec * 1000000000LL + now.tv_nsec;
        memcpy(data[i].data, e->v, sizeof(e->v));
      }
      /* What did not fit stays in the batch for the next poll. */
      b->first_event += n;
      b->event_count -= n;
      if (b->event_count == 0) {
        g_next_batch++;
        g_last_delivery = now;
      }
      record("poll %d -> %d", count, n);
      pthread_mutex_unlock(&g_lock);
      return n;
    }
    wait_ms = b->delay_ms - since;
  }
  if (g_idle_block) {
    long offs = g_switch_offs;
    int batches = g_batch_count;
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    if (wait_ms >= 0) {
      until.tv_sec += wait_ms / 1000;
      until.tv_nsec += (wait_ms % 1000) * 1000000L;
      if (until.tv_nsec >= 1000000000L) {
        until.tv_sec++;
        until.tv_nsec -= 1000000000L;
      }
    }
    struct waiter w = {0, offs, batches, wait_ms >= 0, until, NULL};
    waiter_add(&w);
    int rc = 0;
    while (!g_released && g_switch_offs == offs && g_batch_count == batches && rc == 0) {
      rc = wait_ms >= 0 ? pthread_cond_timedwait(&g_wake, &g_lock, &until)
                        : pthread_cond_wait(&g_wake, &g_lock);
    }
    waiter_remove(&w);
    pthread_mutex_unlock(&g_lock);
    return 0;
  }
  pthread_mutex_unlock(&g_lock);
  struct timespec idle = {0, IDLE_WAIT_NS};
  if (wait_ms >= 0 && wait_ms * 1000000L < IDLE_WAIT_NS) idle.tv_nsec = wait_ms * 1000000L;
  nanosleep(&idle, NULL);
  return 0;
}

static int poll_close(struct hw_device_t* device) {
  pthread_mutex_lock(&g_lock);
  record("close");
  pthread_mutex_unlock(&g_lock);
  free(device);
  return 0;
}

static int module_open(const struct hw_module_t* module, const char* id,
                       struct hw_device_t** device) {
  pthread_mutex_lock(&g_lock);
  if (g_inside == 0) g_released = 0;
  read_script_locked();
  record("open %s", id);
  if (strcmp(id, SENSORS_HARDWARE_POLL) != 0 || g_open_error != 0) {
    int err = g_open_error != 0 ? g_open_error : EINVAL;
    pthread_mutex_unlock(&g_lock);
    return -err;
  }
  clock_gettime(CLOCK_MONOTONIC, &g_last_delivery);
  pthread_mutex_unlock(&g_lock);
  struct sensors_poll_device_t* dev = (struct sensors_poll_device_t*)calloc(1, sizeof(*dev));
  if (dev == NULL) return -ENOMEM;
  dev->common.tag = HARDWARE_DEVICE_TAG;
  dev->common.version = 1;
  dev->common.module = (struct hw_module_t*)module;
  dev->common.close = poll_close;
  dev->activate = poll_activate;
  dev->setDelay = poll_set_delay;
  dev->poll = poll_events;
  *device = &dev->common;
  return 0;
}

static struct hw_module_methods_t g_methods = {module_open};

EXPORT struct sensors_module_t HAL_MODULE_INFO_SYM = {
    .common =
        {
            .tag = HARDWARE_MODULE_TAG,
            .module_api_version = 1,
            .hal_api_version = 0,
            .id = SENSORS_HARDWARE_MODULE_ID,
            .name = "lc_host fake sensors",
            .author = "lc_host",
            .methods = &g_methods,
        },
    .get_sensors_list = get_sensors_list,
};

/* Copies the record (lines ending in '\n') into out; returns its length. */
EXPORT size_t fake_sensors_record(char* out, size_t size) {
  pthread_mutex_lock(&g_lock);
  size_t n = g_record_len < size ? g_record_len : (size > 0 ? size - 1 : 0);
  if (size > 0) {
    memcpy(out, g_record, n);
    out[n] = '\0';
  }
  size_t len = g_record_len;
  pthread_mutex_unlock(&g_lock);
  return len;
}

EXPORT void fake_sensors_clear_record(void) {
  pthread_mutex_lock(&g_lock);
  g_record_len = 0;
  g_record[0] = '\0';
  pthread_mutex_unlock(&g_lock);
}

/* Polls so far, those that found nothing due included. */
EXPORT int fake_sensors_polls(void) {
  pthread_mutex_lock(&g_lock);
  int n = g_polls;
  pthread_mutex_unlock(&g_lock);
  return n;
}

/* Batches not delivered yet (a poll failure counts as one): a host run that
 * pushes an event waits for this to come back to 0. */
EXPORT int fake_sensors_pending(void) {
  pthread_mutex_lock(&g_lock);
  int n = g_batch_count - g_next_batch;
  pthread_mutex_unlock(&g_lock);
  return n;
}

/* Adds a batch of one event, due at once, after the scripted ones. */
EXPORT void fake_sensors_push(int type, float v0, float v1, float v2) {
  pthread_mutex_lock(&g_lock);
  float v[3] = {v0, v1, v2};
  add_event(new_batch(0), type, v, (int)sizeof(sensors_event_t));
  pthread_cond_broadcast(&g_wake);
  pthread_mutex_unlock(&g_lock);
}

/* Ends every waiting poll, pollhang ones included, for good. */
EXPORT void fake_sensors_release(void) {
  pthread_mutex_lock(&g_lock);
  g_released = 1;
  pthread_cond_broadcast(&g_wake);
  pthread_mutex_unlock(&g_lock);
}

/* Polls waiting now: in a pollblock or pollhang entry, or idle, and not
 * woken yet by a switch-off, a push, the release or their due batch. */
EXPORT int fake_sensors_waiting(void) {
  pthread_mutex_lock(&g_lock);
  int n = 0;
  for (const struct waiter* w = g_waiters; w != NULL; w = w->next) n += waiter_still_waits(w);
  pthread_mutex_unlock(&g_lock);
  return n;
}
