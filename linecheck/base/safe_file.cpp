// Crash-safe whole-file writes; see safe_file.h.
#include "base/safe_file.h"

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/log.h"
#include "platform/host/devpath.h"

static int write_all(int fd, const void* data, size_t len) {
  const char* p = (const char*)data;
  while (len > 0) {
    ssize_t n = write(fd, p, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return -1;
    }
    p += n;
    len -= (size_t)n;
  }
  return 0;
}

// Flushes the directory entry of `path` so that the rename itself is durable.
static void sync_parent(const char* path) {
  char dir[PATH_MAX];
  snprintf(dir, sizeof(dir), "%s", path);
  int fd = open(dirname(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

int replace_file(const char* path, const void* data, size_t len, mode_t mode, int keep_existing) {
  char real[PATH_MAX];
  char tmp[PATH_MAX];
  if (dev_path(real, sizeof(real), path) < 0 ||
      snprintf(tmp, sizeof(tmp), "%s.tmp", real) >= (int)sizeof(tmp)) {
    errno = ENAMETOOLONG;
    log_failure(errno, __LINE__, "%s: %s path too long", __func__, path);
    return REPLACE_OPEN_FAILED;
  }
  struct stat st;
  if (keep_existing && lstat(real, &st) == 0) return 1;

  int fd = open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0 && errno == EEXIST) {
    // Left over from an interrupted write; unlink never follows a link.
    unlink(tmp);
    fd = open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  }
  if (fd < 0) {
    log_failure(errno, __LINE__, "%s: create %s failed", __func__, tmp);
    return REPLACE_OPEN_FAILED;
  }
  // The umask may have narrowed the mode; readers rely on the exact one.
  if (fchmod(fd, mode) < 0) {
    log_failure(errno, __LINE__, "%s: chmod %s failed", __func__, tmp);
  }
  if (write_all(fd, data, len) < 0 || fsync(fd) < 0) {
    int err = errno;
    log_failure(err, __LINE__, "%s: write %s failed", __func__, tmp);
    close(fd);
    unlink(tmp);
    errno = err;
    return REPLACE_WRITE_FAILED;
  }
  if (close(fd) < 0) {
    int err = errno;
    log_failure(err, __LINE__, "%s: close %s failed", __func__, tmp);
    unlink(tmp);
    errno = err;
    return REPLACE_WRITE_FAILED;
  }
  if (keep_existing) {
    // link() refuses an existing target, so a file created meanwhile stays.
    if (link(tmp, real) < 0) {
      int err = errno;
      unlink(tmp);
      if (err == EEXIST) return 1;
      log_failure(err, __LINE__, "%s: link %s failed", __func__, real);
      errno = err;
      return REPLACE_WRITE_FAILED;
    }
    unlink(tmp);
  } else if (rename(tmp, real) < 0) {
    int err = errno;
    log_failure(err, __LINE__, "%s: rename %s failed", __func__, real);
    unlink(tmp);
    errno = err;
    return REPLACE_WRITE_FAILED;
  }
  sync_parent(real);
  return 0;
}
