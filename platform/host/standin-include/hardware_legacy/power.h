// Wake locks: a named lock keeps the phone from suspending while it is held.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum {
  PARTIAL_WAKE_LOCK = 1,  // the processor stays on, the screen may go off
  FULL_WAKE_LOCK = 2,
};

// 0, or a negative errno.
int acquire_wake_lock(int lock, const char* id);
int release_wake_lock(const char* id);

#ifdef __cplusplus
}
#endif
