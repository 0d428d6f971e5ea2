// The status passed to every web callback. The web connector produces the
// values below; the feed's REST providers add values of their own, so any
// 32-bit value may be carried.
#pragma once

#include <cstdint>

namespace engine_foundation {

enum EngineRequestStatusCodes : int32_t {
  REQUEST_SUCCESS = 0,
  // The HTTP engine reported a code other than 0 and 1, or the app's Http
  // failed to take the request.
  REQUEST_FAILED = 1000,
  // The response body is not valid JSON.
  RESPONSE_NOT_JSON = 1001,
  // Credentials were needed and are missing or empty, or the credentials
  // request failed with a status other than CANCELLED (2).
  CREDENTIALS_MISSING = 1005,
  // The credentials request ended with status CANCELLED (2).
  CREDENTIALS_CANCELLED = 1006,
  // The HTTP engine reported code 1 (no network connection).
  NO_CONNECTION = 1007,
};

// Why credentials are requested. 0 reaches the app as authentication reason 0,
// every other value as reason 1.
enum class PCAutheticationRequestReason : int32_t {
  SILENT = 0,
  USER_ACTION = 1,
};

}  // namespace engine_foundation
