// feed::AdsAdapter: fetches, likes merge, view reports and likes of ads.
#include "feed/ads_adapter.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine_foundation/http_impl.h"
#include "engine_foundation/log.h"
#include "engine_foundation/web_connector.h"
#include "feed/ads_item.h"
#include "feed/request_error.h"

namespace feed {

// Serves the app's ads: fetches them, lays the likes kept on the device over them and reports
// views. A fetch gathers the app's variables and any stored token into a parameter set, the REST
// provider sends the request, and its completion merges the likes and posts the result to the UI
// runner. Likes and unlikes go to the like store alone, whose file writes run on the same
// background loop as the web answers. A fetch calls shared_from_this, so the adapter must be owned
// by a shared_ptr.
const char kAdsBackgroundLoopName[] = "ads_items_service_bg_thread";

namespace {

using engine_foundation::EngineRequestStatusCodes;
using Error = engine_foundation_gen::optional<engine_foundation_gen::Error>;

std::shared_ptr<AdsItemsRestProvider> make_rest_provider(
    engine_foundation::ServiceProvider& service_provider,
    const std::shared_ptr<engine_foundation::EventLoopCpp>& loop) {
  auto http = std::make_shared<engine_foundation::HttpImpl>(service_provider.get_http(), loop);
  // The connector reports every result on the background loop.
  auto connector = std::make_shared<engine_foundation::WebConnector>(
      std::move(http), service_provider.get_credentials_provider(), loop);
  return std::make_shared<AdsItemsRestProvider>(std::move(connector));
}

std::string permanent_path_of(engine_foundation::ServiceProvider& service_provider) {
  auto io_model = service_provider.get_io_model();
  // Thrown while the adapter is being constructed, so no adapter exists without a directory for
  // its like file.
  if (!io_model) throw std::invalid_argument("Ads adapter needs the app's IoModel");
  return io_model->get_application_permanent_path();
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// background_loop_ has to be declared before rest_provider_ and likes_, which are built from it.
AdsAdapter::AdsAdapter(const std::shared_ptr<engine_foundation::ServiceProvider>& service_provider,
                       std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider)
    : ui_runner_(std::make_shared<engine_foundation::EventLoopRef>(
          service_provider->get_ui_thread_handler())),
      background_loop_(std::make_shared<engine_foundation::EventLoopCpp>(
          service_provider->get_backend_thread_launcher(), kAdsBackgroundLoopName)),
      rest_provider_(make_rest_provider(*service_provider, background_loop_)),
      feed_service_provider_(std::move(feed_service_provider)),
      access_token_provider_(std::make_shared<AccessTokenCredentialsProvider>(
          service_provider->get_credentials_provider())),
      likes_(std::make_shared<AdsLikesOfflineProvider>(permanent_path_of(*service_provider),
                                                       background_loop_)) {}

AdsAdapter::~AdsAdapter() = default;

void AdsAdapter::fetch_ads_by_limit(
    int32_t limit, const engine_foundation_gen::optional<std::string>& advertising_id,
    const std::shared_ptr<feed_gen::AdsItemsFetchCallback>& callback) {
  // Without a callback nobody could receive the ads, so nothing is asked of the app and no request
  // is sent.
  if (!callback) return;
  auto variables = feed_service_provider_->get_application_variables_provider();
  if (!variables) {
    throw std::invalid_argument("Ads fetch needs the app's application variables provider");
  }
  AdsRequestParams params;
  params.set_app_id(variables->get_app_id());
  params.set_app_secret(variables->get_app_secret());
  params.set_user_agent(variables->get_user_agent());
  params.set_language_locale(variables->get_language_locale());
  params.set_limit(limit);
  params.set_client_version(variables->get_client_version());
  // An empty advertising id counts as none: the parameter stays empty and ads_fetch_url then
  // leaves the "aid" pair out.
  if (advertising_id && !advertising_id->empty()) params.set_advertising_id(*advertising_id);

  // Without an authentication the completion runs before this call returns.
  auto self = shared_from_this();
  // The false means that fetching ads does not make the app ask the user to sign in; a user
  // without credentials gets ads requested without a token.
  access_token_provider_->fetch_access_token(
      false, [self, params, callback](const AccessTokenCredentialsProvider::AccessToken& token,
                                      engine_foundation_gen::credentials_request_status status) {
        // The captured parameters are const inside the closure, so the token is added to a copy.
        AdsRequestParams request = params;
        // Both tests are needed, as SUCCESS also arrives when the stored credentials hold no
        // token.
        if (status == engine_foundation_gen::credentials_request_status::SUCCESS && token)
          request.set_access_token(*token);
        // Ads are fetched with or without a token.
        self->fetch_ads_by_limit_from_web(request, callback);
      });
}

void AdsAdapter::fetch_ads_by_limit_from_web(
    const AdsRequestParams& params,
    const std::shared_ptr<feed_gen::AdsItemsFetchCallback>& callback) {
  // The completion captures the runner and the store rather than the adapter, so these two stay
  // alive for the answer even if the app has released the adapter by then.
  auto ui_runner = ui_runner_;
  auto likes = likes_;
  rest_provider_->fetch_ads_by_limit(
      std::make_shared<const AdsRequestParams>(params),
      [ui_runner, likes, callback](EngineRequestStatusCodes status,
                                   const AdsItemsRestProvider::AdsList& ads) {
        if (!callback) {
          engine_foundation::log_error("Callback for fetch_ads_by_limit feed is null");
          return;
        }
        if (status == engine_foundation::REQUEST_SUCCESS) {
          for (const auto& ad : ads) {
            // A fresh record wins over the service's value in both directions; an ad without one
            // keeps what the service said.
            if (auto record = likes->find_ad_like(ad->get_creative_id())) {
              // Every ad of the list was made by the ads parser.
              std::static_pointer_cast<AdsItem>(ad)->set_is_liked_by_current_user(record->liked);
            }
          }
        }
        Error error = error_for_request_status(status);
        // The task copies the list of pointers, since the completion receives it by reference and
        // may have returned before the UI thread runs the task.
        ui_runner->post([callback, ads, error] { callback->on_fetch_ads_by_limit(ads, error); });
      });
}

void AdsAdapter::mark_ads_as_viewed(
    const std::shared_ptr<feed_gen::ViewedAdsItem>& viewed_item,
    const std::shared_ptr<feed_gen::AdsItemsMarkAsViewedCallback>& callback) {
  auto ui_runner = ui_runner_;
  auto report = [ui_runner, callback](EngineRequestStatusCodes status) {
    if (!callback) return;
    Error error = error_for_request_status(status);
    ui_runner->post([callback, error] { callback->on_mark_ads_as_viewed(error); });
  };
  if (!viewed_item) {
    // Nothing can be reported; the app still hears back, as for an ad
    // without view URL.
    report(kAdsNoViewUrl);
    return;
  }
  // For an item with an empty view URL the provider calls report itself with kAdsNoViewUrl, so
  // nothing more is to be reported here.
  rest_provider_->mark_ads_as_viewed(viewed_item, report);
}

void AdsAdapter::like_ad(const std::string& creative_id) { likes_->set_ad_like(creative_id, true); }

void AdsAdapter::unlike_ad(const std::string& creative_id) {
  // An unlike is stored as a record with liked false instead of removing the record, so that it
  // can override a later answer that still shows the ad as liked.
  likes_->set_ad_like(creative_id, false);
}

}  // namespace feed
