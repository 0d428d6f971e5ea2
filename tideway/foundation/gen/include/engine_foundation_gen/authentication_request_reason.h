// Why the app is asked to authenticate the user and fetch credentials: 0 and 1
// come from the web connector, 2 from the access-token credentials when the
// credentials are missing or empty.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.engine.foundation.AuthenticationRequestReason. Only the ordinals matter across the
// bridge: a value that no enumerator below names is passed on unchanged.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

enum class authentication_request_reason : int32_t {
  SILENT = 0,
  INTERACTIVE = 1,
  MISSING_CREDENTIALS = 2,
  OTHER = 3,
};

}  // namespace engine_foundation_gen
