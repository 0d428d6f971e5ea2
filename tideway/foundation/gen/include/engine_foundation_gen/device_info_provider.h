// DeviceInfoProvider reports facts about the device's screen.
//
// Implemented by the app. Callable from any thread attached to the VM.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

class DeviceInfoProvider {
 public:
  virtual ~DeviceInfoProvider() {}

  virtual int32_t get_screen_width_pixels() = 0;
  virtual int32_t get_screen_height_pixels() = 0;
};

}  // namespace engine_foundation_gen
