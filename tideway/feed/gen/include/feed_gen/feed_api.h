// FeedApi is the root of the feed: the app creates it once with its service
// provider, its feed service provider and its environment configuration, and
// reaches every other feed service through it.
//
// Implemented natively (feed::FeedApi). Every getter makes a new object on
// every call. The getters may be called from several threads at once.
#pragma once

#include <memory>

#include "engine_foundation_gen/deployment_variables.h"
#include "engine_foundation_gen/environment_variable_configuration.h"
#include "engine_foundation_gen/logger.h"
#include "engine_foundation_gen/service_provider.h"
#include "feed_gen/ads_adapter.h"
#include "feed_gen/feed_posts_adapter.h"
#include "feed_gen/feed_posts_initial_data_listener.h"
#include "feed_gen/feed_service_provider.h"
#include "feed_gen/feed_url_provider.h"

namespace feed_gen {

class FeedApi {
 public:
  virtual ~FeedApi() {}

  // A new posts adapter; `listener` (may be empty) receives the stored feed.
  virtual std::shared_ptr<FeedPostsAdapter> get_feed_posts_adapter(
      const std::shared_ptr<FeedPostsInitialDataListener>& listener) = 0;
  virtual std::shared_ptr<AdsAdapter> get_ads_adapter() = 0;
  virtual std::shared_ptr<engine_foundation_gen::Logger> get_logger() = 0;
  virtual std::shared_ptr<FeedUrlProvider> get_feed_url_provider() = 0;
  virtual std::shared_ptr<engine_foundation_gen::DeploymentVariables>
  get_deployment_variables() = 0;

  // A new feed API over the three (defined by feed_core). Errors of the
  // app's objects, and an empty service provider, are thrown to the caller.
  static std::shared_ptr<FeedApi> create_feed_api(
      const std::shared_ptr<engine_foundation_gen::ServiceProvider>& service_provider,
      const std::shared_ptr<FeedServiceProvider>& feed_service_provider,
      const std::shared_ptr<engine_foundation_gen::EnvironmentVariableConfiguration>&
          environment_configuration);
};

}  // namespace feed_gen
