// What the feed's REST providers use to talk to their services: GET and POST
// with every response body parsed as JSON, optionally with the user's
// credentials added, and a way to cancel everything in flight.
//
// Every request ends in exactly one call of its callback (unless cancelled),
// with status 0 and the parsed body (null when empty) or a non-zero status and
// a null value. Nothing is thrown to the caller.
#pragma once

#include <functional>
#include <string>

#include "engine_foundation/engine_request_status_codes.h"
#include "tidejson/json.h"

namespace engine_foundation {

class WebConnectorInterface {
 public:
  using Callback = std::function<void(EngineRequestStatusCodes, const tidejson::Json&)>;

  virtual ~WebConnectorInterface() = default;

  virtual void get(const std::string& url, Callback callback) = 0;
  virtual void get_with_credentials(bool authenticate_if_missing, const std::string& url,
                                    Callback callback, PCAutheticationRequestReason reason) = 0;
  virtual void post(const std::string& url, const std::string& body, Callback callback) = 0;
  virtual void post_with_credentials(bool authenticate_if_missing, const std::string& url,
                                     const tidejson::JsonMap& body, Callback callback,
                                     PCAutheticationRequestReason reason) = 0;
  virtual void cancel_all_requests() = 0;
};

}  // namespace engine_foundation
