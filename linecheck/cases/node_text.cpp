#include "cases/node_text.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/host/devpath.h"
#include "platform/host/kernel.h"

int node_read_text(const char* path, char* buf, size_t size) {
  if (size == 0) return NODE_READ_FAILED;
  buf[0] = '\0';
  int fd = kdev_open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return NODE_OPEN_FAILED;
  ssize_t n = kdev_read(fd, buf, size - 1);
  int err = errno;
  kdev_close(fd);
  if (n < 0) {
    buf[0] = '\0';
    errno = err;
    return NODE_READ_FAILED;
  }
  buf[n] = '\0';
  return (int)n;
}

bool node_exists(const char* path) {
  char real[4096];
  return dev_path(real, sizeof(real), path) == 0 && access(real, F_OK) == 0;
}
