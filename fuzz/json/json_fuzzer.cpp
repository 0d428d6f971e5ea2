// Parses arbitrary bytes; whenever a value comes out, writes it, reads the
// text back and requires the same text and an equal value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tidejson/json.h"
#include "tidejson/parser.h"

namespace {

using tidejson::Json;

// Numbers beyond the range of doubles read as infinities, which are written
// as null and so cannot compare equal after the round trip.
bool holds_non_finite(const Json& value) {
  if (value.get_type() == Json::number_type) return !std::isfinite(value.as_number());
  for (const Json& item : value.as_array())
    if (holds_non_finite(item)) return true;
  for (const auto& member : value.as_object())
    if (holds_non_finite(member.second)) return true;
  return false;
}

void check_round_trip(const std::string& text, tidejson::JsonSyntax syntax) {
  std::string err;
  Json value = tidejson::from_text(text, err, syntax);
  if (!err.empty()) {
    if (value.get_type() != Json::null_type) std::abort();
    return;
  }
  std::string written = value.to_text();
  std::string again_err;
  Json again = tidejson::from_text(written, again_err);
  if (!again_err.empty()) std::abort();
  if (again.to_text() != written) std::abort();
  if (!holds_non_finite(value) && !(again == value)) std::abort();
  if (again < value || value < again) {
    if (!holds_non_finite(value)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_round_trip(text, tidejson::JsonSyntax::strict);
  check_round_trip(text, tidejson::JsonSyntax::with_comments);

  std::size_t stop = 0;
  std::string err;
  tidejson::JsonList many = tidejson::from_text_many(text, stop, err);
  if (stop > size) std::abort();
  if (err.empty() && stop != size) std::abort();
  return 0;
}
