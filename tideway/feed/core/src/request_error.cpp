// The status-to-error table of the feed's callbacks.
#include "feed/request_error.h"

namespace feed {

namespace {

// Statuses no provider of this library reports today, but the services
// may (the ads service passes its own error numbers on).
constexpr int32_t kServiceStatus1004 = 1004;
constexpr int32_t kServiceStatus12 = 12;

}  // namespace

engine_foundation_gen::optional<engine_foundation_gen::Error> error_for_request_status(
    engine_foundation::EngineRequestStatusCodes status) {
  int32_t code;
  switch (static_cast<int32_t>(status)) {
    case engine_foundation::REQUEST_SUCCESS: return engine_foundation_gen::nullopt;
    case kServiceStatus1004: code = FEED_ERROR_STATUS_1004; break;
    case engine_foundation::CREDENTIALS_CANCELLED: code = FEED_ERROR_CREDENTIALS_CANCELLED; break;
    case engine_foundation::CREDENTIALS_MISSING: code = FEED_ERROR_NO_CREDENTIALS; break;
    case kServiceStatus12: code = FEED_ERROR_STATUS_12; break;
    case engine_foundation::NO_CONNECTION: code = FEED_ERROR_NO_CONNECTION; break;
    default: code = FEED_ERROR_OTHER; break;
  }
  return engine_foundation_gen::Error(code);
}

}  // namespace feed
