// CredentialsCallback receives the answer of an authentication request.
//
// Implemented natively; the app calls it once, on a thread of its own.
#pragma once

#include <string>
#include <unordered_map>

#include "engine_foundation_gen/credentials_request_status.h"
#include "engine_foundation_gen/optional.h"

namespace engine_foundation_gen {

class CredentialsCallback {
 public:
  virtual ~CredentialsCallback() {}

  // `credentials` is absent when the app passed none; `status` 0 means the
  // credentials were fetched.
  virtual void on_fetching_credentials(
      const optional<std::unordered_map<std::string, std::string>>& credentials,
      credentials_request_status status) = 0;
};

}  // namespace engine_foundation_gen
