// The hosts of the feed's web services and of the product's help site.
//
// Each host is a deployment setting of the build, with a placeholder default
// under the reserved .example domain. The REST services have a production
// and an integration host; the deployment flag chooses between them at each
// call. Callable from any thread.
#pragma once

#include <string>

namespace feed {

enum class FeedService {
  feed_posts,  // the public-group web service, https, "/pgws/"
  ads,         // the ads service, https, "/v1/ads/"
};

// The configured host of `service` for production or integration.
const char* feed_service_host(FeedService service, bool production);

// Scheme, host and path of `service` under the current deployment flag,
// ending in "/".
std::string feed_service_base_url(FeedService service);

// The host of the help site (plain http).
const char* help_site_host();

}  // namespace feed
