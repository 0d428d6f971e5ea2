// Touch screens and virtual keys: follows the first finger of each touch
// device and, when a touch ends, turns it into the key of the touch rectangle
// it ended in (menu rows, the three on-screen buttons and the board's keys).
#include "display/vkeys.h"

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/log.h"
#include "display/input_internal.h"
#include "display/keyqueue.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"

#define VIRTUAL_KEYS_FILE "/sys/board_properties/virtualkeys."
#define VIRTUAL_KEY_FIELDS (VIRTUAL_KEYS_MAX * 6)
#define BOARD_LINES_MAX 32
#define BOARD_LINE_LEN 1280  // 1279 characters and the NUL
#define DEVICE_NAME_LEN 256

static struct touch_device g_touch[TOUCH_MAX_DEVICES];
static bool g_touch_ready;
static int g_screen_width, g_screen_height, g_tp_rows;
static int g_menu_key;

void input_set_screen(int width, int height, int tp_rows) {
  g_screen_width = width;
  g_screen_height = height;
  g_tp_rows = tp_rows;
}

void input_set_menu_key(int present) { g_menu_key = present; }

static void touch_clear(struct touch_device* td) {
  memset(td, 0, sizeof(*td));
  td->fd = -1;
  td->tracking_id = -1;
}

void touch_reset(void) {
  for (int i = 0; i < TOUCH_MAX_DEVICES; i++) touch_clear(&g_touch[i]);
  g_touch_ready = true;
}

void touch_forget(int fd) {
  if (fd < 0) return;
  for (int i = 0; i < TOUCH_MAX_DEVICES; i++) {
    if (g_touch_ready && g_touch[i].fd == fd) touch_clear(&g_touch[i]);
  }
}

const struct touch_device* input_touch_device(int fd) {
  if (!g_touch_ready || fd < 0) return NULL;
  for (int i = 0; i < TOUCH_MAX_DEVICES; i++) {
    if (g_touch[i].fd == fd) return &g_touch[i];
  }
  return NULL;
}

// ---------------------------------------------------------------------------
// Virtual-key tables

// Adds the groups of one line ("0x01:code:x:y:w:h:0x01:..."). *fields counts
// the fields used over all lines; a group not marked "0x01" is skipped whole.
static void parse_virtual_keys_line(struct touch_device* td, char* line, int* fields) {
  char* group[6];
  int n = 0;
  char* rest = line;
  char* f;
  while (*fields < VIRTUAL_KEY_FIELDS && (f = strsep(&rest, ":")) != NULL) {
    (*fields)++;
    group[n++] = f;
    if (n < 6) continue;
    n = 0;
    if (strcmp(group[0], "0x01") != 0 || td->key_count >= VIRTUAL_KEYS_MAX) continue;
    struct virtual_key* k = &td->keys[td->key_count++];
    k->code = (int)strtol(group[1], NULL, 10);
    k->centre_x = (int)strtol(group[2], NULL, 10);
    k->centre_y = (int)strtol(group[3], NULL, 10);
    k->width = (int)strtol(group[4], NULL, 10);
    k->height = (int)strtol(group[5], NULL, 10);
  }
}

// The board's lines for this device, from its virtual-keys file. Returns
// false when the device has no name: it then gets no virtual keys at all.
static bool read_board_virtual_keys(struct touch_device* td, int* fields) {
  char name[DEVICE_NAME_LEN];
  // The driver need not terminate the name; keep room for the NUL.
  int len = kdev_ioctl(td->fd, EVIOCGNAME(sizeof(name) - 1), name);
  if (len < 0) {
    log_failure(errno, 1, "%s: [Touch] Could not find virtual keys device name", __func__);
    return false;
  }
  name[len < (int)sizeof(name) ? len : (int)sizeof(name) - 1] = '\0';
  // The name comes from the device; it must not lead the path elsewhere.
  if (strchr(name, '/') != NULL) {
    errno = EINVAL;
    log_failure(errno, 2, "%s: [Touch] Could not open virtual keys file", __func__);
    return true;
  }
  char path[PATH_MAX];
  FILE* f = NULL;
  if (dev_pathf(path, sizeof(path), VIRTUAL_KEYS_FILE "%s", name) == 0) f = fopen(path, "re");
  if (f == NULL) {
    log_failure(errno, 3, "%s: [Touch] Could not open virtual keys file", __func__);
    return true;
  }
  char line[BOARD_LINE_LEN];
  for (int i = 0; i < BOARD_LINES_MAX && fgets(line, sizeof(line), f) != NULL; i++) {
    if (line[0] == '#') continue;
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[n - 1] = '\0';
    parse_virtual_keys_line(td, line, fields);
  }
  fclose(f);
  return true;
}

// The generated line: the pass, fail and next buttons, then one rectangle
// per touchable menu row.
static void add_screen_virtual_keys(struct touch_device* td, int* fields) {
  int w = g_screen_width, h = g_screen_height;
  char line[4096];
  int used =
      snprintf(line, sizeof(line), "0x01:%d:%d:%d:%d:%d:0x01:%d:%d:%d:%d:%d:0x01:%d:%d:%d:%d:%d",
               KEY_VIRTUAL_PASS, h / 16, h - h / 16, h / 8, h / 8, KEY_VIRTUAL_FAIL, w - h / 16,
               h - h / 16, h / 8, h / 8, KEY_VIRTUAL_NEXT, w / 2, h - h / 16, h / 8, h / 8);
  for (int i = 0; i < g_tp_rows && used > 0 && (size_t)used < sizeof(line); i++) {
    used += snprintf(line + used, sizeof(line) - (size_t)used, ":0x01:%d:%d:%d:%d:%d", i + 1, w / 2,
                     105 + 70 * i, w, 70);
  }
  parse_virtual_keys_line(td, line, fields);
}

static void build_virtual_keys(struct touch_device* td) {
  int fields = 0;
  td->key_count = 0;
  if (g_menu_key && !read_board_virtual_keys(td, &fields)) return;
  add_screen_virtual_keys(td, &fields);
}

// ---------------------------------------------------------------------------
// Touch tracking

static struct touch_device* touch_for(int fd) {
  if (fd < 0) return NULL;
  if (!g_touch_ready) touch_reset();
  struct touch_device* free_record = NULL;
  for (int i = 0; i < TOUCH_MAX_DEVICES; i++) {
    if (g_touch[i].fd == fd) return &g_touch[i];
    if (g_touch[i].fd < 0 && free_record == NULL) free_record = &g_touch[i];
  }
  if (free_record == NULL) return NULL;  // devices past the eighth are not translated
  struct touch_device* td = free_record;
  touch_clear(td);
  td->fd = fd;
  struct input_absinfo x, y;
  if (kdev_ioctl(fd, EVIOCGABS(ABS_MT_POSITION_X), &x) == 0 &&
      kdev_ioctl(fd, EVIOCGABS(ABS_MT_POSITION_Y), &y) == 0 && x.minimum != x.maximum &&
      y.minimum != y.maximum) {
    td->touch = 1;
    td->min_x = x.minimum;
    td->max_x = x.maximum;
    td->min_y = y.minimum;
    td->max_y = y.maximum;
    build_virtual_keys(td);
  }
  return td;
}

// raw * size / range, as the touch panels report it (the minimum is not
// subtracted), kept on the screen: raw values past the range would give
// points that drawing code cannot take.
static int to_screen(int raw, int size, int min, int max) {
  if (size <= 0) return 0;
  int64_t v = (int64_t)raw * size / ((int64_t)max - min);
  if (v < 0) return 0;
  if (v >= size) return size - 1;
  return (int)v;
}

static void virtual_key_lookup(struct touch_device* td, struct input_event* ev) {
  const struct virtual_key* hit = NULL;
  for (int i = 0; i < td->key_count; i++) {
    const struct virtual_key* k = &td->keys[i];
    if (abs(k->centre_x - td->last.x) < k->width / 2 &&
        abs(k->centre_y - td->last.y) < k->height / 2) {
      hit = k;
    }
  }
  td->touching = 0;
  ui_clear_key_queue();
  if (hit != NULL) {
    ev->type = EV_KEY;
    ev->code = (__u16)hit->code;
    ev->value = 2;
  }
}

static void touch_begin(struct touch_device* td) {
  td->start = td->point;
  td->last = td->point;
  td->touching = 1;
}

void setup_virtual_keys(int fd, struct input_event* ev) {
  struct touch_device* td = touch_for(fd);
  if (td == NULL || !td->touch) return;

  if (ev->type == EV_ABS) {
    switch (ev->code) {
      case ABS_MT_TRACKING_ID:
        td->tracking_seen = 1;
        td->first_slot = 0;
        td->current_slot = 0;
        if (ev->value != td->tracking_id) {
          td->tracking_id = ev->value;
          if (ev->value >= 0) {
            td->contacts++;
          } else {
            td->contacts--;
          }
        }
        break;
      case ABS_MT_SLOT: td->current_slot = ev->value; break;
      case ABS_MT_POSITION_X:
      case ABS_MT_POSITION_Y:
        // Only the first finger counts.
        if (td->contacts > 0 && td->current_slot != td->first_slot) break;
        if (td->contacts <= 0 && td->x_seen && td->y_seen) break;
        if (ev->code == ABS_MT_POSITION_X) {
          td->x_seen = 1;
          td->point.x = to_screen(ev->value, g_screen_width, td->min_x, td->max_x);
        } else {
          td->y_seen = 1;
          td->point.y = to_screen(ev->value, g_screen_height, td->min_y, td->max_y);
        }
        break;
      default: break;
    }
    return;
  }
  if (ev->type != EV_SYN) return;

  if (ev->code == SYN_MT_REPORT) {
    td->protocol_a = 1;
    if (!td->touching && td->x_seen && td->y_seen) touch_begin(td);
    return;
  }
  if (ev->code != SYN_REPORT) return;

  if (!td->touching && td->tracking_seen) touch_begin(td);
  if (td->touching) {
    // The key is judged where the touch ends, so the last point follows
    // every frame of the touch.
    td->last = td->point;
    bool ended = td->protocol_a ? (!td->x_seen && !td->y_seen)
                                : (td->tracking_seen && td->tracking_id == -1 &&
                                   td->current_slot == td->first_slot);
    if (ended) {
      virtual_key_lookup(td, ev);
      td->first_slot = 0;
    }
  }
  td->x_seen = 0;
  td->y_seen = 0;
  td->protocol_a = 0;
  td->tracking_seen = 0;
}
