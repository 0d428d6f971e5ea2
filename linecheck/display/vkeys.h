// Touch screens: one record per touch device, and its virtual keys (the
// board's virtual-keys file, the on-screen buttons and the touchable menu
// rows) that turn a touch into a key code.
//
// Thread rules: the touch records are written by the input thread only;
// the screen geometry and the menu-key flag are set before it starts.
#pragma once

#include <linux/input.h>

#define TOUCH_MAX_DEVICES 8
#define VIRTUAL_KEYS_MAX 32

struct virtual_key {
  int code;
  int centre_x;
  int centre_y;
  int width;
  int height;
};

struct touch_point {
  int x;
  int y;
};

struct touch_device {
  int fd;     // -1: free record
  int touch;  // reports multi-touch X and Y with non-empty ranges
  int first_slot;
  int current_slot;
  int contacts;
  int tracking_id;
  int x_seen;
  int y_seen;
  int protocol_a;
  int tracking_seen;
  int touching;
  int min_x, max_x;
  int min_y, max_y;
  struct touch_point point;  // screen pixels, inside the screen
  struct touch_point start;
  struct touch_point last;
  struct virtual_key keys[VIRTUAL_KEYS_MAX];
  int key_count;
};

// Screen geometry the virtual-key tables are built from: the usable screen
// size and the number of touchable menu rows. ui_init sets it before it
// starts the input thread.
void input_set_screen(int width, int height, int tp_rows);

// Whether the board has a Menu key (from the configuration): only then is the
// board's virtual-keys file read for touch devices. Start-up sets it before
// ui_init starts the input thread; input_reset clears it.
void input_set_menu_key(int present);

// Called for every event before it is interpreted; may rewrite a touch that
// ends on a virtual key into an EV_KEY event with value 2.
void setup_virtual_keys(int fd, struct input_event* ev);

// The touch record of a device, or NULL when it has none.
const struct touch_device* input_touch_device(int fd);
