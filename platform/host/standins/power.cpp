// Wake locks on the host: the lock name is written to the kernel's wake
// lock files under the device root, as on the phone.
#include <hardware_legacy/power.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "platform/host/devpath.h"

namespace {

int write_name(const char* file, const char* id) {
  if (id == nullptr || id[0] == '\0') return -EINVAL;
  char path[PATH_MAX];
  if (dev_path(path, sizeof(path), file) != 0) return -ENAMETOOLONG;
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  size_t n = strlen(id);
  ssize_t w = write(fd, id, n);
  int err = w < 0 ? -errno : ((size_t)w == n ? 0 : -EIO);
  close(fd);
  return err;
}

}  // namespace

int acquire_wake_lock(int lock, const char* id) {
  if (lock != PARTIAL_WAKE_LOCK && lock != FULL_WAKE_LOCK) return -EINVAL;
  return write_name("/sys/power/wake_lock", id);
}

int release_wake_lock(const char* id) { return write_name("/sys/power/wake_unlock", id); }
