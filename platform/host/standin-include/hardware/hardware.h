// Hardware modules: the loadable HAL libraries that hardware tests reach
// through hw_get_module(), on hosts that have no libhardware.
//
// A module library exports one hw_module_t-headed record under the symbol
// HAL_MODULE_INFO_SYM_AS_STR. Its open method makes a device, whose record
// starts with hw_device_t; both are extended by each kind of module (sensors,
// Bluetooth, GPS) in the headers beside this one.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HARDWARE_MODULE_TAG 0x48574d54 /* "HWMT" */
#define HARDWARE_DEVICE_TAG 0x48574454 /* "HWDT" */

#define HAL_MODULE_INFO_SYM HMI
#define HAL_MODULE_INFO_SYM_AS_STR "HMI"

// Directory the module libraries are loaded from (under the device root).
#define HAL_LIBRARY_PATH "/system/lib/hw"

struct hw_module_t;
struct hw_device_t;

struct hw_module_methods_t {
  // Opens the device named id of this module into *device; 0 or a negative
  // errno.
  int (*open)(const struct hw_module_t* module, const char* id, struct hw_device_t** device);
};

struct hw_module_t {
  uint32_t tag;
  uint16_t module_api_version;
  uint16_t hal_api_version;
  const char* id;
  const char* name;
  const char* author;
  struct hw_module_methods_t* methods;
  void* dso;
  uint32_t reserved[32 - 7];
};

struct hw_device_t {
  uint32_t tag;
  uint32_t version;
  struct hw_module_t* module;
  uint32_t reserved[12];
  int (*close)(struct hw_device_t* device);
};

// Loads "<id>.default.so" from HAL_LIBRARY_PATH and returns its module record
// in *module. 0 on success, or a negative errno: -ENOENT when the library is
// missing or does not load, -EINVAL when it lacks the module symbol or its
// record names another id.
int hw_get_module(const char* id, const struct hw_module_t** module);

#ifdef __cplusplus
}
#endif
