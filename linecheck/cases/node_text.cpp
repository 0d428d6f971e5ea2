#include "cases/node_text.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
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

namespace {

const char* skip_blanks(const char* p) {
  while (isspace((unsigned char)*p)) p++;
  return p;
}

// Whether the number ends at `end` with nothing but blanks after it.
bool ends_the_text(const char* start, const char* end) {
  return end != start && *skip_blanks(end) == '\0';
}

}  // namespace

int node_parse_int(const char* text, int* value) {
  const char* p = skip_blanks(text);
  // strtoll() would also take what follows the sign as a number after blanks.
  const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
  if (!isdigit((unsigned char)*digits)) return -1;
  char* end = nullptr;
  errno = 0;
  long long v = strtoll(p, &end, 10);
  if (errno != 0 || !ends_the_text(p, end) || v < INT_MIN || v > INT_MAX) return -1;
  *value = (int)v;
  return 0;
}

int node_parse_u64(const char* text, int base, uint64_t* value) {
  const char* p = skip_blanks(text);
  // strtoull() takes a sign and negates: "-1" would read as 2^64 - 1.
  if (!isdigit((unsigned char)*p)) return -1;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = strtoull(p, &end, base);
  if (errno != 0 || !ends_the_text(p, end)) return -1;
  *value = (uint64_t)v;
  return 0;
}

int node_read_int(const char* path, size_t bytes, int* value) {
  char buf[64];
  size_t size = bytes + 1 < sizeof(buf) ? bytes + 1 : sizeof(buf);
  if (node_read_text(path, buf, size) <= 0) return -1;
  return node_parse_int(buf, value);
}

bool node_exists(const char* path) {
  char real[4096];
  return dev_path(real, sizeof(real), path) == 0 && access(real, F_OK) == 0;
}
