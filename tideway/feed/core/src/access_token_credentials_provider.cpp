// feed::AccessTokenCredentialsProvider.
#include "feed/access_token_credentials_provider.h"

#include <utility>

#include "engine_foundation/log.h"
#include "engine_foundation_gen/authentication_request_reason.h"

namespace feed {

// Finds the access token in the app's credentials and hands it to a completion. fetch_access_token
// looks at the credentials the app already holds; when there are none and the caller allows it,
// the app is asked to authenticate and its answer goes the same way. Both paths end in
// find_access_token, so the completion gets an empty token whenever the map is null, empty or
// lacks this key.
const char kAccessTokenKey[] = "auth_token";

namespace {

// The reason the feed gives when it asks the app to authenticate the user.
constexpr auto kFeedAuthenticationReason =
    engine_foundation_gen::authentication_request_reason::MISSING_CREDENTIALS;

constexpr auto kSuccess = engine_foundation_gen::credentials_request_status::SUCCESS;

}  // namespace

AccessTokenCredentialsProvider::AccessTokenCredentialsProvider(
    std::shared_ptr<engine_foundation::CredentialsProvider> credentials_provider)
    : credentials_provider_(std::move(credentials_provider)) {}

AccessTokenCredentialsProvider::AccessToken AccessTokenCredentialsProvider::find_access_token(
    const engine_foundation::Credentials& credentials) {
  if (!credentials || credentials->empty()) return engine_foundation_gen::nullopt;
  auto it = credentials->find(kAccessTokenKey);
  if (it == credentials->end()) {
    engine_foundation::log_error("Cannot find token in credentials");
    return engine_foundation_gen::nullopt;
  }
  return it->second;
}

void AccessTokenCredentialsProvider::fetch_access_token(bool allow_authentication,
                                                        Completion completion) {
  const engine_foundation::Credentials credentials =
      credentials_provider_->get_credentials_if_exist();
  // Credentials that exist but lack the token key do not start an authentication, even when it is
  // allowed; they go to the completion below with an empty token.
  if ((!credentials || credentials->empty()) && allow_authentication) {
    engine_foundation::log_debug("Credentials are missing or empty, trigger authentication");
    // The closure holds the completion only: this provider may be gone by
    // the time the app answers.
    credentials_provider_->authenticate_and_fetch_credentials(
        kFeedAuthenticationReason, [completion = std::move(completion)](
                                       const engine_foundation::Credentials& fetched,
                                       engine_foundation_gen::credentials_request_status status) {
          completion(find_access_token(fetched), status);
        });
    return;
  }
  // Runs the completion before this function returns, and with SUCCESS even when no token was
  // found, so a receiver has to test the token as well as the status.
  completion(find_access_token(credentials), kSuccess);
}

}  // namespace feed
