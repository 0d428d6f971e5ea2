// Sensors modules: the HAL library (module id "sensors") that lists the
// phone's sensors and opens the poll device through which they are switched
// on and off and their events are read.
#pragma once

#include <hardware/hardware.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SENSORS_HARDWARE_MODULE_ID "sensors"
#define SENSORS_HARDWARE_POLL "poll"

// Sensor types (sensor_t.type, sensors_event_t.type).
#define SENSOR_TYPE_META_DATA 0
#define SENSOR_TYPE_ACCELEROMETER 1
#define SENSOR_TYPE_MAGNETIC_FIELD 2
#define SENSOR_TYPE_ORIENTATION 3
#define SENSOR_TYPE_GYROSCOPE 4
#define SENSOR_TYPE_LIGHT 5
#define SENSOR_TYPE_PRESSURE 6
#define SENSOR_TYPE_PROXIMITY 8

// One sensor of the module's list.
struct sensor_t {
  const char* name;
  const char* vendor;
  int version;
  int handle;  // passed to activate and setDelay
  int type;
  float max_range;
  float resolution;
  void* reserved[4];
};

// One event as the poll device delivers it: 104 bytes on every target.
typedef struct sensors_event_t {
  int32_t version;  // sizeof(sensors_event_t)
  int32_t sensor;   // handle of the sensor
  int32_t type;
  int32_t reserved0;
  int64_t timestamp;  // nanoseconds
  float data[16];     // values 0, 1, 2, ... of the sensor's type
  uint32_t flags;
  uint32_t reserved1[3];
} sensors_event_t;

#ifdef __cplusplus
static_assert(sizeof(sensors_event_t) == 104, "sensor events are 104 bytes");
#else
_Static_assert(sizeof(sensors_event_t) == 104, "sensor events are 104 bytes");
#endif

struct sensors_module_t {
  struct hw_module_t common;
  // Points *list at the module's sensors; returns their count.
  int (*get_sensors_list)(struct sensors_module_t* module, struct sensor_t const** list);
};

struct sensors_poll_device_t {
  struct hw_device_t common;
  // Switches the sensor of handle on (1) or off (0); 0 or a negative errno.
  int (*activate)(struct sensors_poll_device_t* dev, int handle, int enabled);
  // Sampling period of a sensor in nanoseconds; 0 or a negative errno.
  int (*setDelay)(struct sensors_poll_device_t* dev, int handle, int64_t period_ns);
  // Fills at most count events; their number, or a negative errno.
  int (*poll)(struct sensors_poll_device_t* dev, sensors_event_t* data, int count);
};

static inline int sensors_open(const struct hw_module_t* module,
                               struct sensors_poll_device_t** device) {
  return module->methods->open(module, SENSORS_HARDWARE_POLL, (struct hw_device_t**)device);
}

static inline int sensors_close(struct sensors_poll_device_t* device) {
  return device->common.close(&device->common);
}

#ifdef __cplusplus
}
#endif
