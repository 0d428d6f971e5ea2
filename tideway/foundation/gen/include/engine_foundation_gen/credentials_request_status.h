// Outcome of a credentials request: 0 means the credentials were fetched, every
// other value is a failure reported by its number.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.engine.foundation.CredentialsRequestStatus. Only the ordinals matter across the
// bridge: a value that no enumerator below names is passed on unchanged.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

enum class credentials_request_status : int32_t {
  SUCCESS = 0,
  FAILED = 1,
  CANCELLED = 2,
};

}  // namespace engine_foundation_gen
