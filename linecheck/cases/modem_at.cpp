// Modem AT channels: device names, the auto-feedback drainers, the exchange
// and its line reader, and the answer tokenizer.
#include <cutils/properties.h>
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "cases/modem.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"
#include "base/log.h"

namespace {

// Line buffer and exchange lock of one descriptor.
struct at_channel {
  int fd = -1;
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  char data[AT_LINE_BUFFER];
  size_t start = 0;  // unread text is data[start, end)
  size_t end = 0;
};

const int kChannels = 16;
at_channel g_channels[kChannels];
pthread_mutex_t g_table_lock = PTHREAD_MUTEX_INITIALIZER;

at_channel* channel_of(int fd) {
  if (fd < 0) return nullptr;
  pthread_mutex_lock(&g_table_lock);
  at_channel* found = nullptr;
  at_channel* free_slot = nullptr;
  for (at_channel& c : g_channels) {
    if (c.fd == fd) found = &c;
    if (c.fd < 0 && free_slot == nullptr) free_slot = &c;
  }
  if (found == nullptr && free_slot != nullptr) {
    found = free_slot;
    found->fd = fd;
    found->start = found->end = 0;
  }
  pthread_mutex_unlock(&g_table_lock);
  return found;
}

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Checks the unread text for a complete line (or the bare "> " prompt).
const char* take_line(at_channel* ch) {
  while (ch->start < ch->end && is_line_end(ch->data[ch->start])) ch->start++;
  size_t len = ch->end - ch->start;
  char* text = ch->data + ch->start;
  if (len == 2 && text[0] == '>' && text[1] == ' ') {
    ch->start = ch->end;
    return text;
  }
  for (size_t i = 0; i < len; i++) {
    if (is_line_end(text[i])) {
      text[i] = '\0';
      ch->start += i + 1;
      return text;
    }
  }
  return nullptr;
}

const char* read_line(at_channel* ch) {
  if (ch->start < ch->end) {
    const char* line = take_line(ch);
    if (line != nullptr) return line;
  }
  // Keep the partial line at the start of the buffer.
  size_t len = ch->end - ch->start;
  memmove(ch->data, ch->data + ch->start, len);
  ch->start = 0;
  ch->end = len;
  ch->data[ch->end] = '\0';
  for (;;) {
    if (ch->end >= AT_LINE_BUFFER - 1) {
      // A full buffer without a line end: drop it and read on.
      ch->start = ch->end = 0;
    }
    ssize_t n;
    do {
      n = kdev_read(ch->fd, ch->data + ch->end, AT_LINE_BUFFER - 1 - ch->end);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return nullptr;
    ch->end += (size_t)n;
    ch->data[ch->end] = '\0';
    const char* line = take_line(ch);
    if (line != nullptr) return line;
  }
}

// Drops text left from earlier answers: in the buffer and on the descriptor.
void drop_stale_input(at_channel* ch) {
  ch->start = ch->end = 0;
  char scratch[512];
  for (int i = 0; i < 64; i++) {
    struct pollfd p = {ch->fd, POLLIN, 0};
    if (kdev_poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    if (kdev_read(ch->fd, scratch, sizeof(scratch)) <= 0) return;
  }
}

// Waits for the answer to start: 1 readable, 0 time-out, -1 failure.
int wait_readable(const char* fn, bool tel, int fd, int timeout) {
  const int ms = (timeout < 1 ? 5 : timeout) * 1000;
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    int r = kdev_poll(&p, 1, ms);
    if (r > 0) return 1;
    if (r == 0) {
      LOGD("%s: mmitest select time out\n", fn);
      return 0;
    }
    int err = errno;
    if (tel) {
      log_failure(err, 3, "%s: mmitest select err", fn);
    } else {
      log_failure(err, 3, "%s: mmitest select err ", fn);
    }
    if (err != EINTR && err != EAGAIN) return -1;
  }
}

int exchange(const char* fn, bool tel, int fd, const char* command, char* answer, size_t size,
             int timeout) {
  if (command == nullptr) {
    if (tel) {
      LOGD("%s: error param\n", fn);
    } else {
      log_failure(EINVAL, 1, "%s: error param", fn);
    }
    return -1;
  }
  if (answer != nullptr && size > 0) answer[0] = '\0';
  LOGD("%s: [fd:%d] >>>> at_cmd: %s\n", fn, fd, command);
  at_channel* ch = channel_of(fd);
  if (ch == nullptr) {
    // Never opened (or no room for its buffer): nothing is written.
    int err = fd < 0 ? EBADF : ENOMEM;
    if (tel) {
      log_failure(err, 2, "%s: mmitest write err, ret=%d, cmd_len=%d", fn, -1,
                  (int)strlen(command));
    } else {
      log_failure(err, 2, "%s: mmitest write err, ret=%d, cmd_len=%d\n", fn, -1,
                  (int)strlen(command));
    }
    return -1;
  }
  pthread_mutex_lock(&ch->lock);
  drop_stale_input(ch);
  int result = -1;
  size_t stored = 0;
  const size_t len = strlen(command);
  ssize_t w = kdev_write(fd, command, len);
  if (w < (ssize_t)len) {
    int err = errno;
    if (tel) {
      log_failure(err, 2, "%s: mmitest write err, ret=%d, cmd_len=%d", fn, (int)w, (int)len);
    } else {
      log_failure(err, 2, "%s: mmitest write err, ret=%d, cmd_len=%d\n", fn, (int)w, (int)len);
    }
    goto out;
  }
  if (kdev_write(fd, "\r", 1) != 1) goto out;
  if (wait_readable(fn, tel, fd, timeout) <= 0) goto out;
  for (;;) {
    const char* line = read_line(ch);
    if (line == nullptr) goto out;
    LOGD("%s: mmitest %s [fd:%d] <<<< at_rsp: %s\n", fn, command, fd, line);
    if (strstr(line, "OK") != nullptr) {
      result = (int)stored;
      goto out;
    }
    if (strstr(line, "ERROR") != nullptr) goto out;
    if (answer == nullptr) continue;
    size_t n = strlen(line);
    if (stored + n + 1 > size) {
      if (tel) {
        LOGD("%s: mmitest recv too many word, (%d) > (%d)\n", fn, (int)(stored + n + 1), (int)size);
      } else {
        LOGD("%s: mmitest  recv too many word, (%d) > (%d)\n\n", fn, (int)(stored + n + 1),
             (int)size);
      }
      goto out;
    }
    memcpy(answer + stored, line, n);
    stored += n;
    answer[stored] = '\0';
  }
out:
  pthread_mutex_unlock(&ch->lock);
  return result;
}

void park_forever() {
  static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  static pthread_cond_t never = PTHREAD_COND_INITIALIZER;
  pthread_mutex_lock(&m);
  for (;;) pthread_cond_wait(&never, &m);
}

}  // namespace

int modem_is_lte(void) {
  char value[PROPERTY_VALUE_MAX];
  property_get("persist.modem.l.enable", value, "not_find");
  return strcmp(value, "1") == 0;
}

void modem_channel_path(char* out, size_t size, int n) {
  snprintf(out, size, "%s%d", modem_is_lte() ? "/dev/stty_lte" : "/dev/stty_w", n);
}

int test_tel_init(void) {
  char paths[2][32];
  modem_channel_path(paths[0], sizeof(paths[0]), 0);
  modem_channel_path(paths[1], sizeof(paths[1]), 3);
  for (int i = 0; i < 2; i++) {
    LOGD("%s: n=%d tel_autofeedback_port[%d] =%s\n", __func__, 2, i, paths[i]);
    int fd = kdev_open(paths[i], O_RDWR);
    if (fd < 0) {
      log_failure(errno, 1, "%s: open readback channel %d faild", __func__, i);
    }
    pthread_t thread;
    int err = pthread_create(&thread, nullptr, test_channel_init, (void*)(intptr_t)fd);
    if (err != 0) {
      log_failure(err, 2, "%s: mmitest read %s thread start failed.", __func__, paths[i]);
      if (fd >= 0) kdev_close(fd);
    }
  }
  return 0;
}

void* test_channel_init(void* arg) {
  pthread_detach(pthread_self());
  const int fd = (int)(intptr_t)arg;
  char buf[AT_LINE_BUFFER];
  for (;;) {
    ssize_t n = fd < 0 ? -1 : kdev_read(fd, buf, sizeof(buf));
    if (n > 0) continue;
    int err = fd < 0 ? EBADF : errno;
    log_failure(err, 1, "%s: mmitest [fp:%d] read stty_lte0 length error", __func__, fd);
    // A channel that never opened stays closed: wait for nothing instead of
    // failing once a second for the life of the program.
    if (fd < 0) park_forever();
    clock_sleep_ms(1000);
  }
  return nullptr;
}

int modem_send_at(int fd, const char* command, char* answer, size_t size, int timeout) {
  if (fd < 0 && sim_fd[0] >= 0) fd = sim_fd[0];
  return exchange(__func__, false, fd, command, answer, size, timeout);
}

int tel_send_at(int fd, const char* command, char* answer, size_t size, int timeout) {
  return exchange(__func__, true, fd, command, answer, size, timeout);
}

const char* at_read_line(int fd) {
  at_channel* ch = channel_of(fd);
  return ch == nullptr ? nullptr : read_line(ch);
}

void at_channel_forget(int fd) {
  pthread_mutex_lock(&g_table_lock);
  for (at_channel& c : g_channels) {
    if (c.fd == fd) {
      c.fd = -1;
      c.start = c.end = 0;
    }
  }
  pthread_mutex_unlock(&g_table_lock);
}

// ---- tokenizer ----

static int skip_past(char** cursor, char ch) {
  if (*cursor == nullptr) return -1;
  char* p = strchr(*cursor, ch);
  if (p == nullptr) {
    *cursor = nullptr;
    return -1;
  }
  *cursor = p + 1;
  return 0;
}

int at_skip_past_colon(char** cursor) { return skip_past(cursor, ':'); }

int at_skip_past_newline(char** cursor) { return skip_past(cursor, '\n'); }

char* at_next_token(char** cursor) {
  if (*cursor == nullptr) return nullptr;
  char* s = *cursor;
  while (isspace((unsigned char)*s)) s++;
  if (*s == '\0') {
    *cursor = nullptr;
    return s;  // the empty last token
  }
  if (*s == '"') {
    char* token = s + 1;
    char* quote = strchr(token, '"');
    if (quote == nullptr) {
      // No closing quote: the token runs to the end of the text.
      *cursor = token + strlen(token);
      return token;
    }
    *quote = '\0';
    char* comma = strchr(quote + 1, ',');
    *cursor = comma != nullptr ? comma + 1 : quote + 1 + strlen(quote + 1);
    return token;
  }
  char* comma = strchr(s, ',');
  if (comma == nullptr) {
    *cursor = nullptr;
  } else {
    *comma = '\0';
    *cursor = comma + 1;
  }
  return s;
}

int at_next_int_base(char** cursor, int* value, int base, int is_unsigned) {
  if (*cursor == nullptr) return -1;
  char* token = at_next_token(cursor);
  if (token == nullptr) return -1;
  char* end = nullptr;
  if (is_unsigned) {
    *value = (int)strtoul(token, &end, base);
  } else {
    *value = (int)strtol(token, &end, base);
  }
  return end == token ? -1 : 0;
}

int at_next_int(char** cursor, int* value) { return at_next_int_base(cursor, value, 10, 0); }
