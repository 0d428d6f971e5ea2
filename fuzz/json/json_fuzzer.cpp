// Parses arbitrary bytes; whenever a value comes out, writes it, reads the
// text back and requires an equal value, and a text that no longer changes.
// Read value by value, the bytes must give the same verdict, message and
// value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tidejson/json.h"
#include "tidejson/parser.h"
#include "pull_document.h"
#include "round_trip.h"

namespace {

using tidejson::holds_non_finite;
using tidejson::Json;

void check_round_trip(const std::string& text, tidejson::JsonSyntax syntax) {
  std::string err;
  Json value = tidejson::from_text(text, err, syntax);
  std::string pull_err;
  if (tidejson::pull_document(text, pull_err, syntax).to_text() != value.to_text()) std::abort();
  if (pull_err != err) std::abort();
  if (!err.empty()) {
    if (value.get_type() != Json::null_type) std::abort();
    return;
  }
  std::string again_err;
  Json again = tidejson::from_text(value.to_text(), again_err);
  if (!again_err.empty()) std::abort();
  if (!holds_non_finite(value)) {
    if (!(again == value) || again < value || value < again) std::abort();
  }
  // A double -0 is written "-0" and reads back as the int 0, so the text
  // settles after one round trip rather than at once.
  std::string settled = again.to_text();
  if (tidejson::from_text(settled, again_err).to_text() != settled) std::abort();
  if (!again_err.empty()) std::abort();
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
