// Error is the record that tells a feed callback why an operation failed.
//
// It crosses from native code to Java only, as the optional last argument of
// the feed result callbacks (an absent error becomes null). A plain value:
// copy it freely between threads.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

struct Error final {
  // The error number of a failed feed operation; the feed adapters define
  // its values.
  int32_t error_code;

  explicit Error(int32_t error_code_) : error_code(error_code_) {}
};

inline bool operator==(const Error& a, const Error& b) { return a.error_code == b.error_code; }
inline bool operator!=(const Error& a, const Error& b) { return !(a == b); }

}  // namespace engine_foundation_gen
