// The input event devices that cases open themselves, beside the display's
// input thread: the sensors, the touch screen and the headset's keys and
// jack. The finder opens a device by its name; the reader takes one event
// from a few open devices.
//
// Threads: any thread may call these on descriptors it owns.
#pragma once

#include <linux/input.h>

// An open, non-blocking descriptor of the first input device
// ("/dev/input/event0", 1, ...) whose name contains pattern, or -1. The scan
// ends at the first number that does not exist.
int get_sensor_name(const char* pattern);

// Waits up to wait_ms (clock seam) until one of the open descriptors among
// fds[0..count) (negative ones are skipped; only the first two open ones are
// watched) is readable, and reads one event from the first readable one in
// order. Returns its index, or -1 when none gave an event. With no
// descriptor open it only sleeps wait_ms.
//
// A device whose input ended or whose read failed is closed and its slot set
// to -1; one that gave less than an event stays. `who` names the reader in
// the log lines of those reads (none when NULL).
int read_input_event(const char* who, int* fds, int count, int wait_ms, struct input_event* ev);
