// PlatformInfo holds what the library knows about the device: its locale
// name and its device information provider, from which the media URL
// builders read the screen size.
//
// One process-wide record, created empty on first use, set while a feed API
// is set up and read by any thread; every operation is guarded, so a second
// feed API may replace it while the first one's threads read it.
#pragma once

#include <memory>
#include <string>

#include "engine_foundation_gen/device_info_provider.h"
#include "engine_foundation_gen/environment_variable_configuration.h"

namespace engine_foundation {

class PlatformInfo {
 public:
  // Asks `configuration` for its device information provider, then for its
  // locale name, and stores each. An empty `configuration` changes nothing.
  // An exception from either call is passed on; what was stored before it
  // stays.
  static void set_environment_configuration(
      const std::shared_ptr<engine_foundation_gen::EnvironmentVariableConfiguration>&
          configuration);

  // A copy of the stored locale name ("" until set).
  static std::string get_locale_name();

  // The stored provider; empty until set, or when the app gave none.
  static std::shared_ptr<engine_foundation_gen::DeviceInfoProvider> get_device_info_provider();
};

}  // namespace engine_foundation
