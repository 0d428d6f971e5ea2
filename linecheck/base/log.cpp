// The failure line with its errno tail.
#include "base/log.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "base/utf8.h"

// A whole failure line, terminator included; liblog cuts a printed line at
// this length, which would drop the tail.
static const size_t kFailureLineMax = 1024;

void log_failure(int err, int place, const char* fmt, ...) {
  char tail[128];
  int n = snprintf(tail, sizeof(tail), "[%d][%s][%d]\n", err, strerror(err), place);
  size_t tail_len = n < 0 ? 0 : (size_t)n < sizeof(tail) ? (size_t)n : sizeof(tail) - 1;
  tail[tail_len] = '\0';

  // One byte past the room for the text is formatted too, so that the cut
  // can tell whether it falls inside a character.
  size_t room = kFailureLineMax - 1 - tail_len;
  char line[kFailureLineMax + 1];
  va_list args;
  va_start(args, fmt);
  if (vsnprintf(line, room + 2, fmt, args) < 0) line[0] = '\0';
  va_end(args);
  size_t text_len = utf8_cut_bytes(line, room);
  memcpy(line + text_len, tail, tail_len + 1);
  __android_log_write(ANDROID_LOG_ERROR, FACTORY_LOG_TAG, line);
}
