// The error a feed or ads callback receives for the status of a request:
// one table for both adapters. Callable from any thread.
#pragma once

#include <cstdint>

#include "engine_foundation/engine_request_status_codes.h"
#include "engine_foundation_gen/error.h"
#include "engine_foundation_gen/optional.h"

namespace feed {

// The error codes of the feed's callbacks.
enum FeedErrorCode : int32_t {
  FEED_ERROR_STATUS_1004 = 0,
  FEED_ERROR_CREDENTIALS_CANCELLED = 1,  // status 1006
  FEED_ERROR_NO_CREDENTIALS = 2,         // status 1005, or no access token
  FEED_ERROR_STATUS_12 = 3,
  FEED_ERROR_NO_CONNECTION = 4,  // status 1007
  FEED_ERROR_OTHER = 5,          // every other failure
};

// Absent for status 0; otherwise an error of the code the status maps to:
// 1004 → 0, 1006 → 1, 1005 → 2, 12 → 3, 1007 → 4, anything else → 5.
engine_foundation_gen::optional<engine_foundation_gen::Error> error_for_request_status(
    engine_foundation::EngineRequestStatusCodes status);

}  // namespace feed
