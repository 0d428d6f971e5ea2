// Input: the event devices and the input thread that turns keys, relative
// motion and touches into key codes for the key queue (keyqueue.h); touches
// go through the touch screens' virtual keys (vkeys.h).
//
// Thread rules: one input thread produces keys (input_thread); the devices
// are opened before it starts.
#pragma once

#include <linux/input.h>

#define INPUT_MAX_DEVICES 16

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

// Forgets every device, touch record and queued key (for a fresh start in
// tests). Descriptors are not closed.
void input_reset(void);
