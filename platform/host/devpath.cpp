// Device root and path resolution.
#include "platform/host/devpath.h"

#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char g_root[PATH_MAX];
static pthread_once_t g_root_once = PTHREAD_ONCE_INIT;

static void set_root_text(const char* root) {
  if (root == NULL) root = "";
  size_t n = strlen(root);
  while (n > 0 && root[n - 1] == '/') n--;
  if (n >= sizeof(g_root)) n = 0;  // an unusable root is no root
  memcpy(g_root, root, n);
  g_root[n] = '\0';
}

static void load_root_from_env(void) { set_root_text(getenv(DEV_ROOT_ENV)); }

const char* dev_root(void) {
  pthread_once(&g_root_once, load_root_from_env);
  return g_root;
}

void dev_set_root(const char* root) {
  pthread_once(&g_root_once, load_root_from_env);
  set_root_text(root);
}

int dev_path(char* out, size_t size, const char* path) {
  const char* root = path[0] == '/' ? dev_root() : "";
  int n = snprintf(out, size, "%s%s", root, path);
  if (n < 0 || (size_t)n >= size) {
    if (size > 0) out[0] = '\0';
    errno = ENAMETOOLONG;
    return -1;
  }
  return 0;
}

int dev_pathf(char* out, size_t size, const char* format, ...) {
  char device_path[PATH_MAX];
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(device_path, sizeof(device_path), format, ap);
  va_end(ap);
  if (n < 0 || (size_t)n >= sizeof(device_path)) {
    if (size > 0) out[0] = '\0';
    errno = ENAMETOOLONG;
    return -1;
  }
  return dev_path(out, size, device_path);
}
