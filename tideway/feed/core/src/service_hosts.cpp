// The configured hosts of the feed's services (set by the build).
#include "feed/service_hosts.h"

#include "engine_foundation_gen/deployment_variables.h"

namespace feed {

const char* feed_service_host(FeedService service, bool production) {
  switch (service) {
    case FeedService::feed_posts:
      return production ? TIDEWAY_FEED_SERVICE_HOST_PRODUCTION
                        : TIDEWAY_FEED_SERVICE_HOST_INTEGRATION;
    case FeedService::ads:
      return production ? TIDEWAY_ADS_SERVICE_HOST_PRODUCTION
                        : TIDEWAY_ADS_SERVICE_HOST_INTEGRATION;
  }
  return "";
}

std::string feed_service_base_url(FeedService service) {
  const bool production = engine_foundation_gen::DeploymentVariables::get_is_production();
  const char* path = service == FeedService::feed_posts ? "/pgws/" : "/v1/ads/";
  return std::string("https://") + feed_service_host(service, production) + path;
}

const char* help_site_host() { return TIDEWAY_HELP_SITE_HOST; }

}  // namespace feed
