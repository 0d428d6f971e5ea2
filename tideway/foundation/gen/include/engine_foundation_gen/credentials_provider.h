// CredentialsProvider is the app's store of the user's credentials.
//
// Implemented by the app. Callable from any thread attached to the VM. The
// credentials are secrets: never log them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine_foundation_gen/authentication_request_reason.h"
#include "engine_foundation_gen/credentials_callback.h"
#include "engine_foundation_gen/optional.h"

namespace engine_foundation_gen {

class CredentialsProvider {
 public:
  virtual ~CredentialsProvider() {}

  // The stored credentials, absent when the app has none.
  virtual optional<std::unordered_map<std::string, std::string>> get_credentials_if_exist() = 0;

  // Starts an authentication; returns at once, the answer comes through
  // `callback`.
  virtual void authenticate_and_fetch_credentials(
      const std::shared_ptr<CredentialsCallback>& callback,
      authentication_request_reason reason) = 0;
};

}  // namespace engine_foundation_gen
