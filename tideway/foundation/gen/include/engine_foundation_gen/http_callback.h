// HttpCallback receives the outcome of one request sent through Http.
//
// Implemented natively; the app calls it on a thread of its own, exactly one
// of the two operations once per request.
#pragma once

#include <string>

#include "engine_foundation_gen/http_engine_code.h"
#include "engine_foundation_gen/optional.h"

namespace engine_foundation_gen {

class HttpCallback {
 public:
  virtual ~HttpCallback() {}

  // The request could not be completed; `code` says why.
  virtual void on_network_error(http_engine_code code) = 0;

  // The request completed with `code`; `body` is absent when the app got none.
  virtual void on_success(http_engine_code code, const optional<std::string>& body) = 0;
};

}  // namespace engine_foundation_gen
