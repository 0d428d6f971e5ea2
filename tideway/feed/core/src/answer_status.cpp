// The status member of a service answer.
#include "feed/answer_status.h"

#include <cmath>
#include <limits>

namespace feed {

std::optional<int32_t> answer_status_value(const tidejson::Json& member) {
  if (member.get_type() != tidejson::Json::number_type) return std::nullopt;
  // Every int32_t and every 64-bit int within its range is exact as a
  // double; larger 64-bit ints stay out of range after the conversion.
  const double value = member.as_number();
  if (!(value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) ||
      std::trunc(value) != value) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace feed
