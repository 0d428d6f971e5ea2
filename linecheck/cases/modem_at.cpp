// Modem AT channels: device names, the auto-feedback drainers, the exchange
// and its line reader, and the answer tokenizer.
#include <cutils/properties.h>
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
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
  // The last exchange ended before its final line (time-out, overflow, read
  // error): the rest of its answer may still come and must not be taken for
  // the next command's.
  bool out_of_step = false;
};

// Time-out in seconds of an exchange asked for with one below 1.
const int kDefaultTimeoutS = 5;
// How long an out-of-step channel is given to deliver the final line it
// owes before the next command; after that it is asked "AT" (with the
// default time-out) and the first final line that comes puts it back in step.
const int kResyncReadMs = 5000;

// How a line read ended without a line.
enum read_end { READ_LINE, READ_TIMED_OUT, READ_FAILED };

int64_t now_ms() {
  struct timespec ts;
  clock_now(&ts);
  return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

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
    found->out_of_step = false;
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

// Waits until the descriptor is readable or the deadline (ms on the clock
// seam) passes; EINTR and EAGAIN wait again for what is left.
read_end wait_input(at_channel* ch, int64_t deadline) {
  for (;;) {
    int64_t left = deadline - now_ms();
    if (left <= 0) return READ_TIMED_OUT;
    struct pollfd p = {ch->fd, POLLIN, 0};
    int r = kdev_poll(&p, 1, left > INT32_MAX ? INT32_MAX : (int)left);
    if (r > 0) return READ_LINE;
    if (r == 0) return READ_TIMED_OUT;
    if (errno != EINTR && errno != EAGAIN) return READ_FAILED;
  }
}

// The next line of the channel. With a deadline (ms on the clock seam, -1
// for none) no read waits past it. On NULL, *how says why.
const char* read_line(at_channel* ch, int64_t deadline, read_end* how) {
  *how = READ_LINE;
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
    if (deadline >= 0) {
      *how = wait_input(ch, deadline);
      if (*how != READ_LINE) return nullptr;
    }
    ssize_t n;
    do {
      n = kdev_read(ch->fd, ch->data + ch->end, AT_LINE_BUFFER - 1 - ch->end);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      *how = READ_FAILED;
      return nullptr;
    }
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

// Waits for the answer to start, at most until the deadline: 1 readable,
// 0 time-out, -1 failure.
int wait_readable(const char* fn, bool tel, int fd, int64_t deadline) {
  for (;;) {
    int64_t left = deadline - now_ms();
    struct pollfd p = {fd, POLLIN, 0};
    int r = left <= 0 ? 0 : kdev_poll(&p, 1, left > INT32_MAX ? INT32_MAX : (int)left);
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

// 1 for a line that ends an answer with success ("OK" anywhere), -1 for one
// that ends it with failure ("ERROR"), 0 for any other line.
int final_kind(const char* line) {
  if (strstr(line, "OK") != nullptr) return 1;
  if (strstr(line, "ERROR") != nullptr) return -1;
  return 0;
}

// Reads and drops lines until a final line, at most until the deadline:
// 0 once one came, -1 on time-out or a read failure (*how says which).
int read_to_final(const char* fn, at_channel* ch, int64_t deadline, read_end* how) {
  for (;;) {
    const char* line = read_line(ch, deadline, how);
    if (line == nullptr) return -1;
    LOGD("%s: [fd:%d] <<<< dropped: %s\n", fn, ch->fd, line);
    if (final_kind(line) != 0) return 0;
  }
}

// Brings an out-of-step channel back in step before its next command: reads
// on to the final line the last exchange owes; when that does not come in
// time, sends "AT" and waits for a final line again. 0 when in step.
int resync(const char* fn, at_channel* ch) {
  LOGD("%s: [fd:%d] out of step, reading on to the last answer's end\n", fn, ch->fd);
  read_end how;
  if (read_to_final(fn, ch, now_ms() + kResyncReadMs, &how) == 0) {
    ch->out_of_step = false;
    return 0;
  }
  if (how == READ_FAILED) return -1;
  LOGD("%s: [fd:%d] >>>> at_cmd: AT (no answer end came)\n", fn, ch->fd);
  drop_stale_input(ch);
  if (kdev_write(ch->fd, "AT\r", 3) != 3) return -1;
  if (read_to_final(fn, ch, now_ms() + kDefaultTimeoutS * 1000, &how) != 0) return -1;
  ch->out_of_step = false;
  return 0;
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
  int result = -1;
  size_t stored = 0;
  bool overflowed = false;
  const size_t len = strlen(command);
  int64_t deadline;
  ssize_t w;
  if (ch->out_of_step && resync(fn, ch) != 0) {
    LOGE("%s: [fd:%d] channel out of step, %s not sent\n", fn, fd, command);
    goto out;
  }
  drop_stale_input(ch);
  w = kdev_write(fd, command, len);
  if (w < (ssize_t)len) {
    int err = errno;
    if (tel) {
      log_failure(err, 2, "%s: mmitest write err, ret=%d, cmd_len=%d", fn, (int)w, (int)len);
    } else {
      log_failure(err, 2, "%s: mmitest write err, ret=%d, cmd_len=%d\n", fn, (int)w, (int)len);
    }
    // Part of a command line may be waiting in the modem for its end.
    if (w > 0) ch->out_of_step = true;
    goto out;
  }
  if (kdev_write(fd, "\r", 1) != 1) {
    ch->out_of_step = true;
    goto out;
  }
  // Every read of the answer ends by the time-out counted from the command.
  deadline = now_ms() + (int64_t)(timeout < 1 ? kDefaultTimeoutS : timeout) * 1000;
  if (wait_readable(fn, tel, fd, deadline) <= 0) {
    ch->out_of_step = true;
    goto out;
  }
  for (;;) {
    read_end how;
    const char* line = read_line(ch, deadline, &how);
    if (line == nullptr) {
      if (how == READ_TIMED_OUT) LOGD("%s: mmitest select time out\n", fn);
      ch->out_of_step = true;
      goto out;
    }
    LOGD("%s: mmitest %s [fd:%d] <<<< at_rsp: %s\n", fn, command, fd, line);
    int kind = final_kind(line);
    // An answer too long for the buffer has failed, but is read to its end
    // so that its final line is not left for the next command.
    if (overflowed) {
      if (kind != 0) goto out;
      continue;
    }
    if (kind > 0) {
      result = (int)stored;
      goto out;
    }
    if (kind < 0) goto out;
    if (answer == nullptr) continue;
    size_t n = strlen(line);
    if (stored + n + 1 > size) {
      if (tel) {
        LOGD("%s: mmitest recv too many word, (%d) > (%d)\n", fn, (int)(stored + n + 1), (int)size);
      } else {
        LOGD("%s: mmitest  recv too many word, (%d) > (%d)\n\n", fn, (int)(stored + n + 1),
             (int)size);
      }
      overflowed = true;
      continue;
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
  read_end how;
  return ch == nullptr ? nullptr : read_line(ch, -1, &how);
}

void at_channel_forget(int fd) {
  pthread_mutex_lock(&g_table_lock);
  for (at_channel& c : g_channels) {
    if (c.fd == fd) {
      c.fd = -1;
      c.start = c.end = 0;
      c.out_of_step = false;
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
  // The whole token is the number: digits of the base after an optional
  // sign (none for unsigned), blanks after it, and a value that fits. "0x1"
  // or "4294967296" is no number, not 0.
  const char* p = token;
  bool negative = false;
  if (*p == '+' || (*p == '-' && !is_unsigned)) negative = *p++ == '-';
  const long long limit = is_unsigned ? (long long)UINT_MAX : (long long)INT_MAX + negative;
  long long n = 0;
  int digits = 0;
  for (; *p != '\0'; p++, digits++) {
    int d = isdigit((unsigned char)*p)   ? *p - '0'
            : isalpha((unsigned char)*p) ? tolower((unsigned char)*p) - 'a' + 10
                                         : base;
    if (d >= base) break;
    n = n * base + d;
    if (n > limit) return -1;
  }
  while (isspace((unsigned char)*p)) p++;
  if (digits == 0 || *p != '\0') return -1;
  *value = is_unsigned ? (int)(unsigned)n : (int)(negative ? -n : n);
  return 0;
}

int at_next_int(char** cursor, int* value) { return at_next_int_base(cursor, value, 10, 0); }
