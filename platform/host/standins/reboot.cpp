// android_reboot on the host: the request is logged and recorded; this
// machine is never rebooted.
#include <cutils/android_reboot.h>

#include <android/log.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "platform/host/standins.h"

#define MAX_REQUESTS 16

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static struct host_reboot_request g_requests[MAX_REQUESTS];
static int g_count;

// Returns 0 even when the list is full: a 17th request is logged but not kept, and the count stays
// at 16.
int android_reboot(unsigned cmd, int flags, const char* arg) {
  __android_log_print(ANDROID_LOG_INFO, "host", "%s: cmd=0x%x flags=%d arg=%s\n", __func__, cmd,
                      flags, arg ? arg : "(null)");
  pthread_mutex_lock(&g_lock);
  if (g_count < MAX_REQUESTS) {
    struct host_reboot_request* r = &g_requests[g_count++];
    r->cmd = cmd;
    r->flags = flags;
    // A NULL arg is stored as an empty string, so the two look alike in the record; a longer one
    // is cut to 63 characters.
    snprintf(r->arg, sizeof(r->arg), "%s", arg ? arg : "");
  }
  pthread_mutex_unlock(&g_lock);
  return 0;
}

int host_reboot_count(void) {
  pthread_mutex_lock(&g_lock);
  int n = g_count;
  pthread_mutex_unlock(&g_lock);
  return n;
}

// Requests are numbered from 0, the oldest since the last reset. For an index out of range, out is
// left untouched.
int host_reboot_get(int i, struct host_reboot_request* out) {
  int rc = -1;
  pthread_mutex_lock(&g_lock);
  if (i >= 0 && i < g_count) {
    *out = g_requests[i];
    rc = 0;
  }
  pthread_mutex_unlock(&g_lock);
  return rc;
}

void host_reboot_reset(void) {
  pthread_mutex_lock(&g_lock);
  // Setting the count to 0 is what hides the old requests from host_reboot_get; later ones fill
  // the array from the start again.
  g_count = 0;
  memset(g_requests, 0, sizeof(g_requests));
  pthread_mutex_unlock(&g_lock);
}
