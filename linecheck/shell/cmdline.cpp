// Kernel command line parsing for start-up.
#include "shell/cmdline.h"

#include <ctype.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "base/log.h"
#include "platform/host/devpath.h"

int cmdline_modem_value(const char* text, const char** value, size_t* length) {
  const char* found = strstr(text, "modem=");
  if (found == nullptr) return -1;
  const char* start = found + 6;
  const char* end = start;
  // The command line ends in a newline: any white space ends the value.
  while (*end != '\0' && !isspace((unsigned char)*end)) end++;
  *value = start;
  *length = (size_t)(end - start);
  return 0;
}

int factrory_parse_cmdline(void) {
  char path[512];
  char buf[4096];
  memset(buf, 0, sizeof(buf));
  int fd = -1;
  if (dev_path(path, sizeof(path), "/proc/cmdline") == 0) fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    LOGD("%s: /proc/cmdline open error\n", __func__);
    return 0;
  }
  ssize_t n = read(fd, buf, sizeof(buf) - 1);
  if (n < 1) {
    LOGD("%s: cmdline modem=NULL\n", __func__);
    close(fd);
    return 0;
  }
  buf[n] = '\0';
  LOGD("%s: cmdline %s\n", __func__, buf);
  const char* value;
  size_t len;
  if (cmdline_modem_value(buf, &value, &len) != 0) {
    LOGD("%s: cmdline 'modem=' is not exist\n", __func__);
    close(fd);
    return 0;
  }
  LOGD("%s: cmdline len = %d, str=%.*s\n", __func__, (int)len, (int)len, value);
  close(fd);
  return len == 8 && memcmp(value, "shutdown", 8) == 0;
}
