// Outcome of one HTTP request of the app's Http: 0 means the request completed,
// 1 means there is no internet connection, every other value a failed request.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.engine.foundation.HttpEngineCode. Only the ordinals matter across the
// bridge: a value that no enumerator below names is passed on unchanged.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

enum class http_engine_code : int32_t {
  SUCCESS = 0,
  NO_CONNECTION = 1,
  FAILED = 2,
  TIMEOUT = 3,
};

}  // namespace engine_foundation_gen
