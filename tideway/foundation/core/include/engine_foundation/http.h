// Http is what native callers use to send HTTP requests through the app.
// Results come later through the HttpCallback passed with each request.
#pragma once

#include <memory>
#include <string>

#include "engine_foundation_gen/http_callback.h"

namespace engine_foundation {

class Http {
 public:
  virtual ~Http() = default;
  // Sends a GET for `url`; returns once the request is handed over.
  virtual void get(const std::string& url,
                   const std::shared_ptr<engine_foundation_gen::HttpCallback>& callback) = 0;
  // Sends a POST for `url` with `body` unchanged; returns once the request is
  // handed over.
  virtual void post(const std::string& url, const std::string& body,
                    const std::shared_ptr<engine_foundation_gen::HttpCallback>& callback) = 0;
};

}  // namespace engine_foundation
