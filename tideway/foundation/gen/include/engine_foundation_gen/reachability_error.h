// Why the app could not report a reachability event.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.engine.foundation.ReachabilityError. Only the ordinals matter across the
// bridge: a value that no enumerator below names is passed on unchanged.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

enum class reachability_error : int32_t {
  NOT_SUPPORTED = 0,
  FAILED = 1,
};

}  // namespace engine_foundation_gen
