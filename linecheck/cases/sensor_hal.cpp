// Sensor access: the sensors HAL, opened once for the life of the program.
#include "cases/sensor_hal.h"

#include <errno.h>
#include <string.h>

#include <atomic>

#include "base/log.h"

int sensor_hal_state = -1;
struct sensors_poll_device_t* sensor_device = nullptr;
const struct sensor_t* sensor_list = nullptr;
int sensor_count = 0;

namespace {

const struct sensors_module_t* g_module = nullptr;
bool g_opened = false;

std::atomic<int> g_polls_inside{0};

int activate(int index, int enable) {
  return sensor_device->activate(sensor_device, sensor_list[index].handle, enable);
}

}  // namespace

int sensor_load(void) {
  if (g_opened) return 0;
  const struct hw_module_t* module = nullptr;
  int err = hw_get_module(SENSORS_HARDWARE_MODULE_ID, &module);
  if (err != 0 || module == nullptr) {
    LOGE("%s: mmitest hw_get_module() failed (%s)\n", __func__, strerror(-err));
    return -1;
  }
  LOGD("%s: get module success!!\n", __func__);
  g_module = reinterpret_cast<const struct sensors_module_t*>(module);
  struct sensors_poll_device_t* device = nullptr;
  err = sensors_open(module, &device);
  if (err != 0 || device == nullptr) {
    LOGE("%s: mmitest sensors_open() failed (%s)\n", __func__, strerror(-err));
    return -1;
  }
  sensor_device = device;
  g_opened = true;
  LOGD("%s: sensor open success\n", __func__);
  const struct sensor_t* list = nullptr;
  int count = g_module->get_sensors_list(const_cast<struct sensors_module_t*>(g_module), &list);
  // A broken list counts as empty.
  if (count < 0 || list == nullptr) count = 0;
  sensor_list = list;
  sensor_count = count;
  LOGD("%s: sensor list get success!!count = %d!\n", __func__, count);
  return 0;
}

int getSensorId(const char* name) {
  if (name != nullptr) {
    for (int i = 0; i < sensor_count; i++) {
      const char* entry = sensor_list[i].name;
      LOGD("%s: get sensorname = %s, ID = %d, sensor name = %s!!\n", __func__, name, i,
           entry != nullptr ? entry : "(null)");
      // A sensor without a name matches nothing.
      if (entry != nullptr && strstr(entry, name) != nullptr) {
        LOGD("%s: get sensor success! ID = %d, sensor name = %s, type = %d!!\n", __func__, i, entry,
             sensor_list[i].type);
        return i;
      }
    }
  }
  LOGD("%s: failed to get the sensor ID!!\n", __func__);
  return -1;
}

int sensor_activate(int index, int period_ms, int enable) {
  if (sensor_device == nullptr || index < 0 || index >= sensor_count) return -EINVAL;
  int err = activate(index, 0);
  // A sensor that could not be switched off is not switched on either; with
  // enable asked that is a failure.
  if (err != 0) return enable ? err : 0;
  if (!enable) return 0;
  err = activate(index, 1);
  if (err != 0) return err;
  sensor_device->setDelay(sensor_device, sensor_list[index].handle, (int64_t)period_ms * 1000000LL);
  return 0;
}

int sensor_enable(const char* name) {
  int index = getSensorId(name);
  if (index < 0) return -1;
  int err = sensor_activate(index, 50, 1);
  LOGD("%s: activate_sensors(ON) for '%s'\n", __func__, sensor_list[index].name);
  if (err != 0) {
    LOGE("%s: activate_sensors(ON) for '%s'failed[%d][%s][%d]\n", __func__, sensor_list[index].name,
         -err, strerror(-err), __LINE__);
    return -1;
  }
  return index;
}

int enable_sensor(void) {
  for (int i = 0; i < sensor_count; i++) {
    const char* name = sensor_list[i].name != nullptr ? sensor_list[i].name : "(null)";
    int err = sensor_activate(i, 1, 1);
    LOGD("%s: activate_sensors(ON) for '%s'\n", __func__, name);
    if (err != 0) {
      LOGE("%s: activate_sensors(ON) for '%s'failed[%d][%s][%d]\n", __func__, name, -err,
           strerror(-err), __LINE__);
      break;
    }
  }
  return 0;
}

int sensor_disable(const char* name) {
  int index = getSensorId(name);
  if (index >= 0) sensor_activate(index, 0, 0);
  return index;
}

int disable_all_sensors(void) {
  for (int i = 0; i < sensor_count; i++) sensor_activate(i, 0, 0);
  return 0;
}

int sensor_poll(sensors_event_t* buf, int count) {
  if (sensor_device == nullptr) return -ENODEV;
  // The HAL takes one poll at a time. A reader whose test gave up on it may
  // still be inside one: a later test's reader fails instead of joining it.
  if (g_polls_inside.fetch_add(1) != 0) {
    g_polls_inside--;
    LOGE("%s: mmitest a poll is still inside the HAL\n", __func__);
    return -EBUSY;
  }
  int n = sensor_device->poll(sensor_device, buf, count);
  g_polls_inside--;
  return n;
}

int sensor_poll_logged(const char* who, sensors_event_t* buf, int count) {
  LOGD("%s: mmitest here while\n!\n", who);
  int n = sensor_poll(buf, count);
  LOGD("%s: mmitest here afterpoll\n n = %d\n", who, n);
  if (n < 0) LOGD("%s: mmitest poll() failed\n\n", who);
  return n;
}

void sensor_log_event_version(const char* who, const sensors_event_t* event) {
  LOGD("%s: mmitestsensor incorrect event version (version=%d, expected=%d)!!\n", who,
       event->version, (int)sizeof(sensors_event_t));
}

void sensor_hal_reset(void) {
  if (sensor_device != nullptr) sensors_close(sensor_device);
  sensor_device = nullptr;
  sensor_list = nullptr;
  sensor_count = 0;
  g_module = nullptr;
  g_opened = false;
  sensor_hal_state = -1;
}
