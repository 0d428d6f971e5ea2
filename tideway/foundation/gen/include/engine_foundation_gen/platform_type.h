// The platform the app runs on, as the environment configuration reports it.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.engine.foundation.PlatformType. Only the ordinals matter across the
// bridge: a value that no enumerator below names is passed on unchanged.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

enum class platform_type : int32_t {
  ANDROID_PLATFORM = 0,
  IOS_PLATFORM = 1,
  WEB_PLATFORM = 2,
};

}  // namespace engine_foundation_gen
