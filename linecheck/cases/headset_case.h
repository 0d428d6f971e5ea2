// Headset test (case 13) and what the FM test shares with it: the headset's
// switch node, its input devices and the audio commands of the headset loop.
#pragma once

#include <atomic>

#define HEADSET_SWITCH "/sys/class/switch/h2w/state"  // 0 out, 1 with mic, 2 without
#define HEADSET_KEY_DEVICE "headset-keyboard"         // key device of the node variant
#define HEADSET_STATE_BYTES 8
#define HEADSET_WAIT_MS 500    // longest wait for one event of its input devices
#define HEADSET_KEY_CHANGES 3  // key changes that end the test

// Headset state of the event variant, -1 when unknown.
extern std::atomic<int> headset_status;
extern std::atomic<int> headset_mic_status;
extern std::atomic<int> headset_key;
// Written by the handler, read by the worker.
extern std::atomic<bool> headset_running;

// The switch node's state (read at offset 0, at most 8 bytes) into *state:
// 0, or -1 when it cannot be read.
int headset_read_state(int fd, int* state);

// The workers: both end by pushing the pass key.
void* check_headset_by_node(void* arg);
void* check_headset_by_event(void* arg);
