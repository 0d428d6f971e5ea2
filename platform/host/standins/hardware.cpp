// hw_get_module on the host: module libraries are loaded from the device
// root's module directory, the only place they may come from.
#include <hardware/hardware.h>

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <android/log.h>

#include "platform/host/devpath.h"

int hw_get_module(const char* id, const struct hw_module_t** module) {
  // A slash in id would let the path built below leave the module directory, so such an id is
  // refused before anything is loaded.
  if (id == NULL || module == NULL || id[0] == '\0' || strchr(id, '/') != NULL) return -EINVAL;
  char name[PATH_MAX];
  // For id "sensors" this gives "/system/lib/hw/sensors.default.so", which dev_path then places
  // under the device root.
  int n = snprintf(name, sizeof(name), "%s/%s.default.so", HAL_LIBRARY_PATH, id);
  if (n < 0 || (size_t)n >= sizeof(name)) return -ENAMETOOLONG;
  char path[PATH_MAX];
  if (dev_path(path, sizeof(path), name) != 0) return -ENAMETOOLONG;

  void* dso = dlopen(path, RTLD_NOW);
  if (dso == NULL) {
    __android_log_print(ANDROID_LOG_WARN, "hardware", "cannot load %s: %s", path, dlerror());
    return -ENOENT;
  }
  struct hw_module_t* hmi = (struct hw_module_t*)dlsym(dso, HAL_MODULE_INFO_SYM_AS_STR);
  if (hmi == NULL || hmi->id == NULL || strcmp(hmi->id, id) != 0) {
    __android_log_print(ANDROID_LOG_WARN, "hardware", "%s: no module record for %s", path, id);
    dlclose(dso);
    return -EINVAL;
  }
  // The record lies inside the loaded library, so on success the library stays open; a dlclose
  // here would leave *module dangling.
  hmi->dso = dso;
  *module = hmi;
  return 0;
}
