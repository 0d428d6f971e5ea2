// Shared by the conformance test and the fuzz target.
#pragma once

#include <cmath>

#include "tidejson/json.h"

namespace tidejson {

// Numbers beyond the range of doubles read as infinities, which are written
// as null and so cannot compare equal after a round trip.
inline bool holds_non_finite(const Json& value) {
  if (value.get_type() == Json::number_type) return !std::isfinite(value.as_number());
  for (const Json& item : value.as_array())
    if (holds_non_finite(item)) return true;
  for (const auto& member : value.as_object())
    if (holds_non_finite(member.second)) return true;
  return false;
}

}  // namespace tidejson
