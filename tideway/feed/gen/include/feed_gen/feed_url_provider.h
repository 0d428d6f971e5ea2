// FeedUrlProvider gives the addresses of the product's web pages that the
// app shows: the help page about ads.
//
// An object of this interface has no operation of its own; the address is a
// process-wide constant, ready before the library's load returns, and may be
// read from any thread.
#pragma once

#include <string>

namespace feed_gen {

class FeedUrlProvider {
 public:
  virtual ~FeedUrlProvider() {}

  // "http://" + the help site's host + "/ads", whatever the deployment flag.
  static std::string get_about_corvel_ads_url();
};

}  // namespace feed_gen
