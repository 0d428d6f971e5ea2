// feed::AccessTokenCredentialsProvider gives the feed the user's access
// token: the value under kAccessTokenKey in the credentials that the
// foundation's credentials provider obtains from the app. When the app has
// none yet it can have the app authenticate the user first.
//
// Any thread may call it. It keeps no state besides the credentials
// provider, and a completion handed to an authentication holds nothing of
// it, so a late answer still completes after this object is gone. Tokens
// and credentials are secrets: nothing here logs them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine_foundation/credentials_provider.h"
#include "engine_foundation_gen/credentials_request_status.h"
#include "engine_foundation_gen/optional.h"

namespace feed {

// The credentials key of the access token.
extern const char kAccessTokenKey[];

class AccessTokenCredentialsProvider {
 public:
  using AccessToken = engine_foundation_gen::optional<std::string>;
  using Completion =
      std::function<void(const AccessToken&, engine_foundation_gen::credentials_request_status)>;

  explicit AccessTokenCredentialsProvider(
      std::shared_ptr<engine_foundation::CredentialsProvider> credentials_provider);

  // Reads the stored credentials on the calling thread (blocking it for the
  // app's answer). When they are absent or empty and `allow_authentication`
  // is set, starts an authentication (reason 2) and returns; `completion`
  // then runs on the credentials provider's runner with the token found in
  // the new credentials and the authentication's status. Otherwise
  // `completion` runs at once, on this thread, with the token of the stored
  // credentials and status 0 (so no credentials and no authentication give
  // no token and status 0). Errors of the app's calls are thrown to the
  // caller, and `completion` is then never called.
  void fetch_access_token(bool allow_authentication, Completion completion);

  // The token in `credentials`: absent for absent or empty credentials; a
  // copy of the value under kAccessTokenKey (an empty value is a present
  // token); absent, with an error line, when the key is missing.
  static AccessToken find_access_token(const engine_foundation::Credentials& credentials);

 private:
  std::shared_ptr<engine_foundation::CredentialsProvider> credentials_provider_;
};

}  // namespace feed
