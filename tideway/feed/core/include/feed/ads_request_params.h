// feed::AdsRequestParams is what one ads fetch asks the ads service for: the
// app's id, secret, user agent, locale and client version, the number of
// ads, the advertising id (empty when not given) and the user's access token
// (empty when there is none).
//
// A plain copyable value: the ads adapter fills one on the calling thread,
// then hands a shared copy to the request, which only reads it.
#pragma once

#include <cstdint>
#include <string>

namespace feed {

class AdsRequestParams {
 public:
  int64_t get_app_id() const { return app_id_; }
  void set_app_id(int64_t v) { app_id_ = v; }
  const std::string& get_language_locale() const { return language_locale_; }
  void set_language_locale(const std::string& v) { language_locale_ = v; }
  const std::string& get_app_secret() const { return app_secret_; }
  void set_app_secret(const std::string& v) { app_secret_ = v; }
  const std::string& get_user_agent() const { return user_agent_; }
  void set_user_agent(const std::string& v) { user_agent_ = v; }
  const std::string& get_advertising_id() const { return advertising_id_; }
  void set_advertising_id(const std::string& v) { advertising_id_ = v; }
  int32_t get_limit() const { return limit_; }
  void set_limit(int32_t v) { limit_ = v; }
  const std::string& get_client_version() const { return client_version_; }
  void set_client_version(const std::string& v) { client_version_ = v; }
  const std::string& get_access_token() const { return access_token_; }
  void set_access_token(const std::string& v) { access_token_ = v; }

 private:
  int64_t app_id_ = 0;
  std::string language_locale_;
  std::string app_secret_;
  std::string user_agent_;
  std::string advertising_id_;
  int32_t limit_ = 0;
  std::string client_version_;
  std::string access_token_;
};

}  // namespace feed
