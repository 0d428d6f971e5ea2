// The key queue that menus and test screens read: the input thread queues
// key presses (and touches turned into key codes), test threads may queue a
// result key, and any thread may wait for a key or empty the queue.
//
// Thread rules: the queue has one mutex and one condition variable; every
// call below may come from any thread.
#pragma once

#include <linux/input.h>  // the codes queued are the kernel's key codes
#include <time.h>

#define KEY_QUEUE_MAX 256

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

// Waits for the next key. *deadline is the time (clock_now) when the
// caller's wait began; each empty step adds one second to it and waits until
// then, and first reports an operator wait. Returns the key code, or an
// error number (ETIMEDOUT, 110, when a one-second step passed without a key;
// callers wait again).
int ui_wait_key(struct timespec* deadline);

void ui_clear_key_queue(void);

// Queues the key of a result kind (see result_key_kind); other kinds queue
// nothing. A full queue drops the key.
void ui_push_result_key(int kind);
