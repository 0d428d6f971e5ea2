// Http is the app's HTTP client.
//
// Implemented by the app. Both operations return at once; the outcome
// arrives later through the callback, on a thread of the app's choosing.
#pragma once

#include <memory>
#include <string>

#include "engine_foundation_gen/http_callback.h"

namespace engine_foundation_gen {

class Http {
 public:
  virtual ~Http() {}

  // Sends a GET request for `url`.
  virtual void get(const std::string& url, const std::shared_ptr<HttpCallback>& callback) = 0;

  // Sends a POST request for `url` with `body`.
  virtual void post(const std::string& url, const std::string& body,
                    const std::shared_ptr<HttpCallback>& callback) = 0;
};

}  // namespace engine_foundation_gen
