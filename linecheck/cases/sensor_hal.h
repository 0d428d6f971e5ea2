// Sensor access for the sensor tests and calibrations: the sensors HAL
// (loaded and opened once, its sensor list, switching sensors on and off).
// The sensors that are input devices are found through input_devices.h.
//
// Threads: sensor_load() and the switching calls run on the test's UI thread;
// reader threads call sensor_poll(), one poll at a time. One test runs at a
// time, so the state needs no lock.
#pragma once

#include <hardware/sensors.h>

// The HAL state of the sensor tests and calibrations: -1 until a run opened
// the HAL, else the last result of sensor_load(). Those tests call
// sensor_load() again while it is negative.
extern int sensor_hal_state;

// The opened HAL: the poll device and the sensor list (NULL and 0 until
// sensor_load() succeeded).
extern struct sensors_poll_device_t* sensor_device;
extern const struct sensor_t* sensor_list;
extern int sensor_count;

// Loads and opens the HAL once: 0, or -1 (the HAL stays closed and the next
// call tries again).
int sensor_load(void);
// Index in the sensor list of the first sensor whose name contains name, or -1.
int getSensorId(const char* name);
// Switches the sensor at index off, then, with enable, on at period_ms.
// 0, or the non-zero result of the switch that failed.
int sensor_activate(int index, int period_ms, int enable);
// Switches the named sensor on at 50 ms: its index, or -1.
int sensor_enable(const char* name);
// Switches every listed sensor on at 1 ms, up to the first failure. 0.
int enable_sensor(void);
// Switches the named sensor off: the index found (-1 when none).
int sensor_disable(const char* name);
// Switches every listed sensor off. 0.
int disable_all_sensors(void);
// The HAL's poll: events read into buf (at most count), negative on failure
// (-EBUSY while another poll is inside the HAL).
int sensor_poll(sensors_event_t* buf, int count);

// sensor_poll() for a reader thread, with the log lines every HAL reader
// writes around a poll and on its failure; who names the reader in them.
int sensor_poll_logged(const char* who, sensors_event_t* buf, int count);

// The event-version line every HAL reader logs for each event it reads.
void sensor_log_event_version(const char* who, const sensors_event_t* event);

// Forgets the HAL (closed, list dropped, state -1), for tests. The module
// library stays loaded.
void sensor_hal_reset(void);
