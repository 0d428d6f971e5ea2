// klog on the host: kernel log lines go to liblog with the tag "klog".
#include <cutils/klog.h>

#include <android/log.h>
#include <stdio.h>
#include <string.h>

#include <atomic>

static std::atomic<int> g_level{KLOG_INFO_LEVEL};

void klog_set_level(int level) { g_level.store(level); }

// A lower level is more severe. KLOG_NOTICE_LEVEL, between warning and info, has no test of its
// own and comes out as INFO.
static int log_priority(int level) {
  if (level <= KLOG_ERROR_LEVEL) return ANDROID_LOG_ERROR;
  if (level == KLOG_WARNING_LEVEL) return ANDROID_LOG_WARN;
  if (level <= KLOG_INFO_LEVEL) return ANDROID_LOG_INFO;
  return ANDROID_LOG_DEBUG;
}

void klog_writev(int level, const struct iovec* iov, int iov_count) {
  if (level > g_level.load()) return;
  char line[1024];
  size_t used = 0;
  // The pieces are joined into a single log line; the loop ends once 1023 bytes are used, which
  // keeps the last byte for the terminator.
  for (int i = 0; i < iov_count && used + 1 < sizeof(line); i++) {
    size_t n = iov[i].iov_len;
    if (n > sizeof(line) - 1 - used) n = sizeof(line) - 1 - used;
    memcpy(line + used, iov[i].iov_base, n);
    used += n;
  }
  line[used] = '\0';
  __android_log_write(log_priority(level), "klog", line);
}

void klog_write(int level, const char* fmt, ...) {
  char line[1024];
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(line, sizeof(line), fmt, ap);
  va_end(ap);
  if (n < 0) return;
  // vsnprintf returns the untruncated length, so n may exceed the buffer; strlen counts what line
  // really holds.
  struct iovec iov = {line, strlen(line)};
  klog_writev(level, &iov, 1);
}
