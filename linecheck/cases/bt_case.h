// Bluetooth test (case 21): one discovery through the Bluetooth HAL, run by
// the case handler or early by the auto tests' radio thread, whose pre-test
// later reads the device count.
//
// Threads: a scan runs on its caller's thread (the UI thread or the auto
// tests' thread); the HAL calls the callbacks on its own threads. Only one
// scan runs at a time: a scan first claims the scanning flag, and a caller
// that cannot claim it does not scan. The device list is guarded by its own
// lock; the flags and the count are atomics.
#pragma once

#include <hardware/bluetooth.h>
#include <stdint.h>

#include <atomic>

#define BT_MAX_DEVICES 10
// The longest a scan takes by its own time-outs: the adapter switched on, a
// second's pause, the discovery and the adapter switched off.
#define BT_SCAN_TIMEOUT_MS (3000 + 1000 + 20000 + 3000)

struct bt_device {
  uint8_t address[BT_ADDRESS_BYTES];
  char address_text[18];  // "%02X:%02X:%02X:%02X:%02X:%02X"
  char name[BT_NAME_MAX + 1];
};

// Devices found by the last scan; they stay until the next scan starts or
// test_bt_start() clears them after showing them.
extern std::atomic<int> bt_device_count;
// Copies up to `max` devices of the list into out; returns how many.
int bt_devices_copy(struct bt_device* out, int max);
// Empties the list and sets the count to 0.
void bt_devices_clear(void);

extern std::atomic<bool> bt_scanning;  // a scan runs
extern std::atomic<bool> bt_enabled;   // the adapter reported it is on

// The whole scan: load, enable, discover until the first new device,
// disable, unload. Returns at once when another scan runs.
void eng_bt_scan_start(void);
// Loads the HAL, inits it and enables the adapter: 0, or -1 when the HAL
// cannot be loaded or a request failed.
int eng_bt_open(void);
void eng_bt_init(void);
void eng_bt_enable(void);
void eng_bt_disable(void);
void eng_bt_start_discovery(void);
void eng_bt_cancel_discovery(void);
void eng_bt_get_discovery_result(int count);
// Draws the device list and the verdict: 0 when a device was found, else -1.
int eng_bt_display(void);
void check_return_status(int status);
// Log name of a HAL status.
const char* bt_status_name(int status);

// HAL callbacks and OS callouts.
void adapter_state_changed(bt_state_t state);
void device_found_cb(int num_properties, bt_property_t* properties);
void discovery_state_changed_cb(bt_discovery_state_t state);
void thread_event_cb(bt_cb_thread_evt event);
bool bt_set_wake_alarm(uint64_t delay_millis, bool should_wake, alarm_cb cb, void* data);
int bt_acquire_wake_lock(const char* lock_name);
int bt_release_wake_lock(const char* lock_name);
