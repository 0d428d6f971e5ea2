// Input: the event devices, the input thread that turns keys, relative
// motion and touches into key codes, the virtual-key tables of the touch
// screens and the key queue that menus and test screens read.
//
// Thread rules: one input thread produces keys (input_thread). Any thread may
// wait for keys, clear the queue or push a result key; the queue has one
// mutex and one condition variable. The touch records are written by the
// input thread only.
#pragma once

#include <linux/input.h>
#include <time.h>

#define INPUT_MAX_DEVICES 16
#define KEY_QUEUE_MAX 256
#define TOUCH_MAX_DEVICES 8
#define VIRTUAL_KEYS_MAX 32

// Key codes of the on-screen buttons (not real keys of the device here).
// Touches on menu rows give 1 .. text_tp_rows.
#define KEY_VIRTUAL_PASS 105
#define KEY_VIRTUAL_FAIL 106
#define KEY_VIRTUAL_NEXT 107

// ui_push_result_key kinds.
enum result_key_kind {
  RESULT_KEY_BACK = 0,  // queues KEY_BACK (158)
  RESULT_KEY_PASS = 1,  // queues KEY_VOLUMEDOWN (114)
  RESULT_KEY_FAIL = 2,  // queues KEY_POWER (116)
};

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

// Opens every "event*" node of /dev/input (at most 16). Returns 0.
int input_open_all(void);

// Reads one event into *ev. With dont_wait 0 waits until an event is read,
// reporting an operator wait before each poll; otherwise returns at once. Returns the descriptor read, or -1 (dont_wait
// and nothing ready, or poll itself failed). A device that reports an error
// or hang-up, or whose read fails, is dropped (and closed); with no device
// left a waiting poll sleeps for good.
int input_poll(struct input_event* ev, int dont_wait);

// Body of the input thread (pthread start routine, started detached by
// ui_init); never returns.
void* input_thread(void* arg);

// One step of the input thread on an event that was read from fd: virtual
// keys, relative motion, and queueing of key presses.
void input_handle_event(int fd, struct input_event* ev);

// Called for every event before it is interpreted; may rewrite a touch that
// ends on a virtual key into an EV_KEY event with value 2.
void setup_virtual_keys(int fd, struct input_event* ev);

// The touch record of a device, or NULL when it has none.
const struct touch_device* input_touch_device(int fd);

// Waits for the next key. *deadline is the time (clock_now) when the
// caller's wait began; each empty step adds one second to it and waits until
// then, and first reports an operator wait. Returns the key code, or an error number (ETIMEDOUT, 110, when a
// one-second step passed without a key; callers wait again).
int ui_wait_key(struct timespec* deadline);

void ui_clear_key_queue(void);

// Queues the key of a result kind (see result_key_kind); other kinds queue
// nothing. A full queue drops the key.
void ui_push_result_key(int kind);

// Forgets every device, touch record and queued key (for a fresh start in
// tests). Descriptors are not closed.
void input_reset(void);
