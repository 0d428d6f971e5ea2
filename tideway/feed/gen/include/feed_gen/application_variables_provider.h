// ApplicationVariablesProvider gives the app's own request variables: its
// application id and secret, user agent, locale, country and client version.
//
// Implemented by the app and asked anew at every fetch, on the thread that
// starts the fetch (any thread attached to the VM). The secret is never
// logged.
#pragma once

#include <cstdint>
#include <string>

namespace feed_gen {

class ApplicationVariablesProvider {
 public:
  virtual ~ApplicationVariablesProvider() {}

  virtual int64_t get_app_id() = 0;
  virtual std::string get_app_secret() = 0;
  virtual std::string get_user_agent() = 0;
  virtual std::string get_language_locale() = 0;
  virtual std::string get_country_code() = 0;
  virtual std::string get_client_version() = 0;
};

}  // namespace feed_gen
