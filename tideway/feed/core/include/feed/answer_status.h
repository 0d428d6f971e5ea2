// Reading the status member of a service answer ("result" of the feed
// service, "err" of the ads service). A status is an integer number that
// fits in 32 bits; anything else under that key (a string, null, a boolean,
// a fraction, a larger number) is no status at all, and must not read as 0,
// which would count as success. Any thread may call it.
#pragma once

#include <cstdint>
#include <optional>

#include "tidejson/json.h"

namespace feed {

// The value when `member` is a number with an integer value within the
// range of int32_t (written as an integer or not: 3.0 is 3), else empty.
std::optional<int32_t> answer_status_value(const tidejson::Json& member);

}  // namespace feed
