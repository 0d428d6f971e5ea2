// Shared between the input files: the key queue's producer side and the
// touch records' life cycle.
#pragma once

// Appends a key code under the queue mutex and wakes one waiter; a full
// queue drops it.
void key_queue_push(int code);
// Keys queued and not taken yet.
int key_queue_length(void);

// Frees the touch record of a device that was dropped.
void touch_forget(int fd);
// Frees every touch record.
void touch_reset(void);
