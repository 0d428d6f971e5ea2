// EnvironmentVariableConfiguration describes the environment the app runs in.
//
// Implemented by the app; one of the two root objects handed to the feed
// API. Callable from any thread attached to the VM.
#pragma once

#include <memory>
#include <string>

#include "engine_foundation_gen/device_info_provider.h"
#include "engine_foundation_gen/platform_type.h"

namespace engine_foundation_gen {

class EnvironmentVariableConfiguration {
 public:
  virtual ~EnvironmentVariableConfiguration() {}

  virtual platform_type get_platform() = 0;

  // The device's locale name.
  virtual std::string get_locale_name() = 0;

  // The device information provider; empty when the app gives none.
  virtual std::shared_ptr<DeviceInfoProvider> get_device_info_provider() = 0;
};

}  // namespace engine_foundation_gen
