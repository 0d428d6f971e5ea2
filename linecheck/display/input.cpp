// Input devices and the input thread: reads the event devices, turns
// relative motion into up/down keys, and queues key presses. Touches become
// keys in vkeys.cpp; the queue itself is keyqueue.cpp.
#include "display/input.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "base/log.h"
#include "display/input_internal.h"
#include "display/keyqueue.h"
#include "display/vkeys.h"
#include "platform/host/clock.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"
#include "platform/host/operator_wait.h"

#define INPUT_DIR "/dev/input"
#define REL_STEP 4  // relative units per up/down key

// The poll list; written by input_open_all and by the input thread when it
// drops a device.
static struct pollfd g_fds[INPUT_MAX_DEVICES];
static nfds_t g_fd_count;
// Running REL_Y sum (input thread only); 64 bits, so that no value a device
// reports can overflow it.
static int64_t g_rel_sum;

int input_open_all(void) {
  char path[PATH_MAX];
  if (dev_path(path, sizeof(path), INPUT_DIR) < 0) return 0;
  DIR* dir = opendir(path);
  if (dir == NULL) return 0;
  struct dirent* de;
  while (g_fd_count < INPUT_MAX_DEVICES && (de = readdir(dir)) != NULL) {
    if (strncmp(de->d_name, "event", 5) != 0) continue;
    int fd = kdev_openat(dirfd(dir), de->d_name, O_RDONLY);
    if (fd < 0) continue;
    g_fds[g_fd_count].fd = fd;
    g_fds[g_fd_count].events = POLLIN;
    g_fd_count++;
  }
  closedir(dir);
  return 0;
}

// A device that hung up or fails to read would make every poll return at
// once; it leaves the poll list for good.
static void drop_device(nfds_t i, const char* why) {
  int fd = g_fds[i].fd;
  log_failure(errno, 1, "%s: dropping input device fd %d: %s", __func__, fd, why);
  memmove(&g_fds[i], &g_fds[i + 1], (g_fd_count - i - 1) * sizeof(g_fds[0]));
  g_fd_count--;
  touch_forget(fd);
  kdev_close(fd);
}

int input_poll(struct input_event* ev, int dont_wait) {
  for (;;) {
    if (g_fd_count == 0) {
      if (dont_wait) return -1;
      // Nothing left to read: sleep in poll rather than spin.
      kdev_poll(NULL, 0, -1);
      continue;
    }
    if (!dont_wait) operator_wait(OPERATOR_WAIT_INPUT);
    int n = kdev_poll(g_fds, g_fd_count, dont_wait ? 0 : -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    for (nfds_t i = 0; n > 0 && i < g_fd_count; i++) {
      short revents = g_fds[i].revents;
      if (revents == 0) continue;
      if (revents & POLLIN) {
        ssize_t got = kdev_read(g_fds[i].fd, ev, sizeof(*ev));
        if (got == (ssize_t)sizeof(*ev)) return g_fds[i].fd;
        if (got == 0) {
          errno = ENODEV;
          drop_device(i, "end of input");
        } else if (got < 0 && errno != EINTR && errno != EAGAIN) {
          drop_device(i, "read failed");
        }
      } else {
        errno = (revents & POLLNVAL) ? EBADF : EIO;
        drop_device(i, (revents & POLLNVAL) ? "invalid descriptor" : "error or hang-up");
      }
      break;  // only the first ready device is looked at per poll
    }
    if (dont_wait) return -1;
  }
}

void input_handle_event(int fd, struct input_event* ev) {
  setup_virtual_keys(fd, ev);
  if (ev->type == EV_SYN) return;
  if (ev->type == EV_REL) {
    if (ev->code != REL_Y) return;
    g_rel_sum += ev->value;
    if (g_rel_sum >= REL_STEP) {
      ev->code = KEY_DOWN;
    } else if (g_rel_sum <= -REL_STEP) {
      ev->code = KEY_UP;
    } else {
      return;
    }
    ev->type = EV_KEY;
    ev->value = 1;
    g_rel_sum = 0;
  } else {
    g_rel_sum = 0;
  }
  if (ev->type != EV_KEY || ev->code >= KEY_CNT) return;
  // Presses and auto-repeats are queued; releases are not.
  if (ev->value > 0) key_queue_push(ev->code);
}

void* input_thread(void* arg) {
  (void)arg;
  for (;;) {
    struct input_event ev;
    int fd = input_poll(&ev, 0);
    if (fd < 0) {
      clock_sleep_ms(10);
      continue;
    }
    input_handle_event(fd, &ev);
  }
  return NULL;
}

void input_reset(void) {
  g_fd_count = 0;
  g_rel_sum = 0;
  touch_reset();
  input_set_menu_key(0);
  ui_clear_key_queue();
}
