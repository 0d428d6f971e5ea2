// Input event devices of the cases: the finder and the reader.
#include "cases/input_devices.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "base/log.h"
#include "platform/host/clock.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"

namespace {

const int kInputScanMax = 16;
const int kDevNameBytes = 64;
const int kWatchedMax = 2;

}  // namespace

int get_sensor_name(const char* pattern) {
  for (int n = 0; n < kInputScanMax; n++) {
    char device[64];
    snprintf(device, sizeof(device), "/dev/input/event%d", n);
    LOGD("%s: input evt name = %s\n", __func__, device);
    char path[PATH_MAX];
    struct stat st;
    if (dev_path(path, sizeof(path), device) != 0 || stat(path, &st) != 0) {
      LOGE("%s: stat '%s' error![%d][%s][%d]\n", __func__, device, errno, strerror(errno),
           __LINE__);
      return -1;
    }
    int fd = kdev_open(device, O_RDONLY);
    if (fd < 0) {
      LOGE("%s: Failed to open %s[%d][%s][%d]\n", __func__, device, errno, strerror(errno),
           __LINE__);
      continue;
    }
    // The kernel does not terminate a name that fills the buffer.
    char name[kDevNameBytes + 1];
    memset(name, 0, sizeof(name));
    if (kdev_ioctl(fd, EVIOCGNAME(kDevNameBytes), name) >= 0 && pattern != nullptr &&
        strstr(name, pattern) != nullptr) {
      LOGD("%s: open '%s' OK, dev fd = %d\n", __func__, name, fd);
      int flags = fcntl(fd, F_GETFL);
      if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        LOGE("%s: fcntl: set to nonblock error![%d][%s][%d]\n", __func__, errno, strerror(errno),
             __LINE__);
      }
      return fd;
    }
    LOGD("%s: input evt name = %s, dev name = %s\n", __func__, device, name);
    kdev_close(fd);
  }
  return -1;
}

int read_input_event(const char* who, int* fds, int count, int wait_ms, struct input_event* ev) {
  struct pollfd p[kWatchedMax];
  int index[kWatchedMax];
  int n = 0;
  for (int i = 0; i < count && n < kWatchedMax; i++) {
    if (fds[i] < 0) continue;
    p[n] = {fds[i], POLLIN, 0};
    index[n++] = i;
  }
  if (n == 0) {
    clock_sleep_ms(wait_ms);
    return -1;
  }
  if (kdev_poll(p, (nfds_t)n, wait_ms) <= 0) return -1;
  for (int k = 0; k < n; k++) {
    if (p[k].revents == 0) continue;
    const int i = index[k];
    ssize_t got = kdev_read(fds[i], ev, sizeof(*ev));
    if (got == (ssize_t)sizeof(*ev)) return i;
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got < 0) {
      if (who != nullptr) log_failure(errno, __LINE__, "%s: read event failed", who);
    } else if (who != nullptr) {
      LOGD("%s: read event too small %d\n", who, (int)got);
    }
    // End of input or a failing device: nothing more will come from it, and
    // a hung-up descriptor left in the set would end every wait at once.
    if (got <= 0) {
      kdev_close(fds[i]);
      fds[i] = -1;
    }
  }
  return -1;
}
