// Panel sysfs nodes. They go through the kernel-call table like every other
// driver node, so tests can watch the order of the writes.
#include "cases/panel_nodes.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/log.h"
#include "platform/host/kernel.h"

namespace {

// Reads the number in `path`. Returns -1 when it cannot be opened, 0 when
// it cannot be read; `open_fmt` and `read_fmt` are the caller's failure lines
// (log_failure adds the tail).
int read_max(const char* caller, const char* path, const char* open_fmt, const char* read_fmt) {
  int fd = kdev_open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    log_failure(errno, __LINE__, open_fmt, caller, path);
    return -1;
  }
  char buf[9] = {};  // up to 8 digits and the terminator
  ssize_t n = kdev_read(fd, buf, sizeof(buf) - 1);
  if (n < 0) {
    log_failure(errno, __LINE__, read_fmt, caller, (int)n);
    kdev_close(fd);
    return 0;
  }
  kdev_close(fd);
  return atoi(buf);
}

// Writes `value` as decimal text. Returns 0, -1 when the node cannot be
// opened, -2 when the write fails.
int write_number(const char* path, int value) {
  int fd = kdev_open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[8];
  int len = snprintf(buf, sizeof(buf), "%d", value);
  if (len >= (int)sizeof(buf)) len = (int)sizeof(buf) - 1;
  ssize_t n = kdev_write(fd, buf, (size_t)len);
  int err = errno;
  kdev_close(fd);
  errno = err;
  return n == len ? 0 : -2;
}

void set_node(const char* caller, const char* path, int value) {
  int ret = write_number(path, value);
  if (ret == -1) {
    log_failure(errno, __LINE__, "%s: open %s failed", caller, path);
  } else if (ret < 0) {
    log_failure(errno, __LINE__, "%s: write %s failed", caller, path);
  }
}

}  // namespace

int max_lcd_backlight(void) {
  return read_max(__func__, LCD_BACKLIGHT_MAX, "%s: open %s fail", "%s:  read failed, ret=%d");
}

int max_key_backlight(void) {
  return read_max(__func__, KEY_BACKLIGHT_MAX, "%s: open %s failed", "%s: read failed, ret=%d");
}

void en_lcd_backlight(int value) { set_node(__func__, LCD_BACKLIGHT, value); }

void en_key_backlight(int value) { set_node(__func__, KEY_BACKLIGHT, value); }

void LedSetValue(const char* path, int value) {
  int ret = write_number(path, value);
  if (ret == -1) {
    log_failure(errno, __LINE__, "%s: open %s failed! %d IN", __func__, path, ret);
  } else if (ret < 0) {
    log_failure(errno, __LINE__, "%s: write %s failed", __func__, path);
  }
}

int enable_vibrator(int ms) {
  int ret = write_number(VIBRATOR_ENABLE, ms);
  if (ret == -1) {
    log_failure(errno, __LINE__, "%s: open %s failed", __func__, VIBRATOR_ENABLE);
    return -1;
  }
  if (ret < 0) {
    log_failure(errno, __LINE__, "%s: write %s failed", __func__, VIBRATOR_ENABLE);
  }
  return 0;
}
