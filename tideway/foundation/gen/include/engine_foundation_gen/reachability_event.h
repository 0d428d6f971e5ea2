// A network reachability event the app can report.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.engine.foundation.ReachabilityEvent. Only the ordinals matter across the
// bridge: a value that no enumerator below names is passed on unchanged.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

enum class reachability_event : int32_t {
  REACHABLE = 0,
  UNREACHABLE = 1,
};

}  // namespace engine_foundation_gen
