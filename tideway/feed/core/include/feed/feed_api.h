// feed::FeedApi is the root of the native feed (created by
// feed_gen::FeedApi::create_feed_api). It owns the foundation services that
// every feed object shares: a runner over the app's UI thread, the
// background loop "feed_bg_event_loop" and the foundation service provider
// with the one credentials provider of all its adapters. It routes the
// library's log to the file "CorvelSDKLog.txt" in the app's cache directory
// and to the app's log output.
//
// Construction, the getters and destruction run on the calling thread. The
// fields never change after construction, so the getters may be called from
// several threads at once. Every getter makes a new object; nothing handed
// out refers back to the feed API.
//
// Log outputs are process-wide: each feed API adds two, and destroying any
// feed API releases all of them (lines reach no output until a new feed API
// exists).
#pragma once

#include <memory>

#include "engine_foundation/event_loop_cpp.h"
#include "engine_foundation/event_loop_ref.h"
#include "engine_foundation/service_provider.h"
#include "engine_foundation_gen/environment_variable_configuration.h"
#include "engine_foundation_gen/service_provider.h"
#include "feed_gen/feed_api.h"
#include "feed_gen/feed_service_provider.h"

namespace feed {

// The name of the feed API's background loop thread.
extern const char kFeedBackgroundLoopName[];

class FeedApi final : public feed_gen::FeedApi {
 public:
  // Builds the services from the app's objects, then registers the log
  // outputs and stores the environment configuration in PlatformInfo (an
  // empty configuration leaves it as it was). Every call into the app that
  // can fail is made before any log output is registered, so an error of
  // the app's objects leaves this constructor with nothing registered and
  // the background loop ended; the error is passed on. An empty service
  // provider, or an app without a thread launcher or an IoModel, throws
  // std::invalid_argument.
  FeedApi(const std::shared_ptr<engine_foundation_gen::ServiceProvider>& service_provider,
          std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider,
          const std::shared_ptr<engine_foundation_gen::EnvironmentVariableConfiguration>&
              environment_configuration);

  // Releases every registered log output, then the fields in reverse order.
  ~FeedApi() override;

  // A new feed::FeedPostsAdapter over this API's services.
  std::shared_ptr<feed_gen::FeedPostsAdapter> get_feed_posts_adapter(
      const std::shared_ptr<feed_gen::FeedPostsInitialDataListener>& listener) override;
  // A new feed::AdsAdapter over this feed API's services; errors of the
  // app's calls are thrown.
  std::shared_ptr<feed_gen::AdsAdapter> get_ads_adapter() override;
  // A new feed::Logger.
  std::shared_ptr<engine_foundation_gen::Logger> get_logger() override;
  // A new object of the bare interface (its address is a static operation).
  std::shared_ptr<feed_gen::FeedUrlProvider> get_feed_url_provider() override;
  // A new object of the bare interface (the flag is read and set through
  // its static operations).
  std::shared_ptr<engine_foundation_gen::DeploymentVariables> get_deployment_variables() override;

 private:
  // Kept for the feed API's lifetime; nothing is posted to it.
  std::shared_ptr<engine_foundation::EventLoopRef> ui_runner_;
  std::shared_ptr<engine_foundation::EventLoopCpp> background_loop_;
  std::shared_ptr<engine_foundation::ServiceProvider> service_provider_;
  std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider_;
};

}  // namespace feed
