// feed::AdsAdapter is the app's entry to ads: it fetches ads for the user
// (with the stored access token when there is one), merges the user's ad
// likes into them, reports an ad as viewed, and records likes of ads, which
// stay on the device ("adslikes" in the app's permanent directory, shared
// with every other ads adapter of the process).
//
// Create it with std::make_shared. Threads: any Java thread may call it; the
// app's variables and credentials are read on the calling thread, the
// service's answers are handled on the adapter's own background loop
// "ads_items_service_bg_thread", and every callback runs on the app's UI
// thread. The fields never change after construction, and the adapter holds
// no lock (the likes store guards itself). A request in flight holds what it
// needs, so its result still reaches the app after the app released the
// adapter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine_foundation/event_loop_cpp.h"
#include "engine_foundation/event_loop_ref.h"
#include "engine_foundation/service_provider.h"
#include "feed/access_token_credentials_provider.h"
#include "feed/ads_items_rest_provider.h"
#include "feed/ads_request_params.h"
#include "feed/likes_offline_provider.h"
#include "feed_gen/ads_adapter.h"
#include "feed_gen/feed_service_provider.h"

namespace feed {

// The name of the ads adapter's background loop thread.
extern const char kAdsBackgroundLoopName[];

class AdsAdapter final : public feed_gen::AdsAdapter,
                         public std::enable_shared_from_this<AdsAdapter> {
 public:
  // Starts the background loop, builds the adapter's own web connector over
  // the app's Http and the shared credentials provider, and joins the ads
  // likes store of the app's permanent directory. Errors of the app's calls
  // are thrown; an app without an IoModel throws std::invalid_argument.
  AdsAdapter(const std::shared_ptr<engine_foundation::ServiceProvider>& service_provider,
             std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider);
  ~AdsAdapter() override;

  // Fetches `limit` ads. The request carries the app's variables, the
  // advertising id when present and not empty, and the stored access token
  // when there is one (an ad fetch never starts an authentication).
  // `callback` receives the ads, each with its liked flag from the likes
  // store, and no error; or an empty list and the error of the status. An
  // empty callback fetches nothing. Errors of the app's calls are thrown; an
  // app without application variables throws std::invalid_argument.
  void fetch_ads_by_limit(
      int32_t limit, const engine_foundation_gen::optional<std::string>& advertising_id,
      const std::shared_ptr<feed_gen::AdsItemsFetchCallback>& callback) override;

  // Reports `viewed_item` as viewed; `callback`, when given, receives the
  // error of the report's status (absent on success). An empty item sends
  // nothing and gets error 5, as an ad without view URL does.
  void mark_ads_as_viewed(
      const std::shared_ptr<feed_gen::ViewedAdsItem>& viewed_item,
      const std::shared_ptr<feed_gen::AdsItemsMarkAsViewedCallback>& callback) override;

  // Record the ad as liked or unliked in the likes store; they return once
  // the store's memory holds the record (the file is written on the
  // background loop). Nothing is sent to the ads service.
  void like_ad(const std::string& creative_id) override;
  void unlike_ad(const std::string& creative_id) override;

 private:
  void fetch_ads_by_limit_from_web(
      const AdsRequestParams& params,
      const std::shared_ptr<feed_gen::AdsItemsFetchCallback>& callback);

  // Released in reverse order: the likes store first, the UI runner last.
  const std::shared_ptr<engine_foundation::EventLoopRef> ui_runner_;
  const std::shared_ptr<engine_foundation::EventLoopCpp> background_loop_;
  const std::shared_ptr<AdsItemsRestProvider> rest_provider_;
  const std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider_;
  const std::shared_ptr<AccessTokenCredentialsProvider> access_token_provider_;
  const std::shared_ptr<AdsLikesOfflineProvider> likes_;
};

}  // namespace feed
