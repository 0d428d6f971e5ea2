// feed::FeedRequestParams is what one feed request asks for: the app's id,
// country and secret, the user's access token (personalised feed only), the
// sort order and which feed. A plain value, copied into closures; not
// guarded, so each thread works on its own copy.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "feed_gen/feed_posts_fetch_sort_type.h"
#include "feed_gen/feed_posts_fetch_type.h"

namespace feed {

class FeedRequestParams {
 public:
  int64_t get_application_id() const { return application_id_; }
  void set_application_id(int64_t v) { application_id_ = v; }
  const std::string& get_country_code() const { return country_code_; }
  void set_country_code(const std::string& v) { country_code_ = v; }
  const std::string& get_access_token() const { return access_token_; }
  void set_access_token(const std::string& v) { access_token_ = v; }
  const std::string& get_application_secret() const { return application_secret_; }
  void set_application_secret(const std::string& v) { application_secret_ = v; }
  const std::unordered_map<std::string, std::string>& get_extra_parameters() const {
    return extra_parameters_;
  }
  void set_extra_parameters(const std::unordered_map<std::string, std::string>& v) {
    extra_parameters_ = v;
  }
  // Whether the sort type is SORTED.
  bool get_sort_type() const { return sort_type_ == feed_gen::feed_posts_fetch_sort_type::SORTED; }
  void set_sort_type(feed_gen::feed_posts_fetch_sort_type v) { sort_type_ = v; }
  feed_gen::feed_posts_fetch_type get_fetch_type() const { return fetch_type_; }
  void set_fetch_type(feed_gen::feed_posts_fetch_type v) { fetch_type_ = v; }

 private:
  int64_t application_id_ = 0;
  std::string country_code_;
  std::string access_token_;
  std::string application_secret_;
  std::unordered_map<std::string, std::string> extra_parameters_;
  feed_gen::feed_posts_fetch_sort_type sort_type_ = feed_gen::feed_posts_fetch_sort_type::DEFAULT;
  feed_gen::feed_posts_fetch_type fetch_type_ = feed_gen::feed_posts_fetch_type::GENERIC;
};

}  // namespace feed
