// The feed posts adapter.
#include "feed/feed_posts_adapter.h"

#include <stdexcept>
#include <utility>

#include "engine_foundation/http_impl.h"
#include "engine_foundation/log.h"
#include "engine_foundation/web_connector.h"
#include "feed/feed_post_item.h"
#include "feed/request_error.h"

namespace feed {

const char kFeedPostsBackgroundLoopName[] = "feed_posts_adapter_bg_event_loop";
const char kNoCredentialsForPersonalizedFeed[] =
    "Failed to fetch credentials - on personlalized feed fetch. Required param. Abort.";

namespace {

using Callback = std::shared_ptr<feed_gen::FeedPostsCallback>;

std::shared_ptr<engine_foundation::EventLoopCpp> make_background_loop(
    engine_foundation::ServiceProvider& service_provider) {
  return std::make_shared<engine_foundation::EventLoopCpp>(
      service_provider.get_backend_thread_launcher(), kFeedPostsBackgroundLoopName);
}

// The REST provider over the adapter's own HTTP adapter and web connector,
// which deliver on the background loop; only the provider keeps them.
std::shared_ptr<FeedPostsRestProvider> make_rest_provider(
    engine_foundation::ServiceProvider& service_provider,
    const std::shared_ptr<engine_foundation::EventLoopCpp>& loop) {
  auto http = std::make_shared<engine_foundation::HttpImpl>(service_provider.get_http(), loop);
  auto connector = std::make_shared<engine_foundation::WebConnector>(
      http, service_provider.get_credentials_provider(), loop);
  return std::make_shared<FeedPostsRestProvider>(connector);
}

// The app's IoModel; the adapter cannot keep its files without one.
std::shared_ptr<engine_foundation_gen::IoModel> io_model_of(
    engine_foundation::ServiceProvider& service_provider) {
  auto io_model = service_provider.get_io_model();
  if (!io_model) throw std::invalid_argument("Feed posts adapter needs the app's IoModel");
  return io_model;
}

}  // namespace

FeedPostsAdapter::FeedPostsAdapter(
    const std::shared_ptr<engine_foundation::ServiceProvider>& service_provider,
    std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider,
    const std::shared_ptr<feed_gen::FeedPostsInitialDataListener>& listener)
    : ui_runner_(std::make_shared<engine_foundation::EventLoopRef>(
          service_provider->get_ui_thread_handler())),
      background_loop_(make_background_loop(*service_provider)),
      rest_provider_(make_rest_provider(*service_provider, background_loop_)),
      offline_provider_(std::make_shared<FeedPostsOfflineProvider>(io_model_of(*service_provider))),
      feed_service_provider_(std::move(feed_service_provider)),
      access_token_provider_(std::make_shared<AccessTokenCredentialsProvider>(
          service_provider->get_credentials_provider())),
      likes_(std::make_shared<PublicChatPostsLikesOfflineProvider>(
          io_model_of(*service_provider)->get_application_permanent_path(), background_loop_)) {
  if (!listener) return;
  auto ui_runner = ui_runner_;
  auto likes = likes_;
  offline_provider_->fetch_feed_posts(
      [&](const std::shared_ptr<FeedPostItemsCollection>& collection) {
        merge_likes(*likes, collection);
        ui_runner->post(
            [listener, collection] { listener->on_fetch_offline_feed_posts(collection); });
      });
}

FeedPostsAdapter::~FeedPostsAdapter() = default;

void FeedPostsAdapter::fetch_feed_posts(feed_gen::feed_posts_fetch_type fetch_type,
                                        feed_gen::feed_posts_fetch_sort_type sort_type,
                                        const Callback& callback) {
  if (!callback) return;
  FeedRequestParams request;
  request.set_sort_type(sort_type);
  auto variables = feed_service_provider_->get_application_variables_provider();
  if (!variables) {
    throw std::invalid_argument("Feed posts fetch needs the app's application variables provider");
  }
  request.set_country_code(variables->get_country_code());
  request.set_application_id(variables->get_app_id());
  request.set_application_secret(variables->get_app_secret());
  request.set_fetch_type(fetch_type);

  if (fetch_type != feed_gen::feed_posts_fetch_type::PERSONALIZED) {
    fetch_feed_posts_from_web(request, callback);
    return;
  }
  // The authentication may outlive the app's hold on the adapter.
  auto self = shared_from_this();
  access_token_provider_->fetch_access_token(
      true, [self, request, callback](const AccessTokenCredentialsProvider::AccessToken& token,
                                      engine_foundation_gen::credentials_request_status status) {
        if (status == engine_foundation_gen::credentials_request_status::SUCCESS && token) {
          FeedRequestParams personalized = request;
          personalized.set_access_token(*token);
          self->fetch_feed_posts_from_web(personalized, callback);
          return;
        }
        engine_foundation::log_error("%s", kNoCredentialsForPersonalizedFeed);
        self->ui_runner_->post([callback] {
          callback->on_fetch_feed_posts(nullptr,
                                        engine_foundation_gen::Error(FEED_ERROR_NO_CREDENTIALS));
        });
      });
}

void FeedPostsAdapter::fetch_feed_posts_from_web(const FeedRequestParams& request,
                                                 const Callback& callback) {
  rest_provider_->fetch_feed_posts(
      request, [ui_runner = ui_runner_, offline = offline_provider_, likes = likes_, callback](
                   engine_foundation::EngineRequestStatusCodes status,
                   const std::shared_ptr<FeedPostItemsCollection>& collection) {
        const bool success = status == engine_foundation::REQUEST_SUCCESS;
        if (success) merge_likes(*likes, collection);
        const auto error = error_for_request_status(status);
        ui_runner->post(
            [callback, collection, error] { callback->on_fetch_feed_posts(collection, error); });
        // The very collection just delivered: its items are only read from
        // here on.
        if (success) offline->persist_feed_posts(collection);
      });
}

void FeedPostsAdapter::like_public_chat_post(const std::string& conversation_uri,
                                             int32_t message_sequence) {
  likes_->set_post_like(conversation_uri, message_sequence, true);
}

void FeedPostsAdapter::unlike_public_chat_post(const std::string& conversation_uri,
                                               int32_t message_sequence) {
  likes_->set_post_like(conversation_uri, message_sequence, false);
}

void FeedPostsAdapter::merge_likes(PublicChatPostsLikesOfflineProvider& likes,
                                   const std::shared_ptr<FeedPostItemsCollection>& collection) {
  if (!collection) return;
  std::string id;  // one buffer for every item's like id
  for (const auto& entry : collection->items()) {
    if (!entry) continue;
    // Every item of a collection is made by the item parser.
    auto* item = static_cast<FeedPostItem*>(entry.get());
    PublicChatPostsLikesOfflineProvider::post_like_id(item->conversation_uri(),
                                                      item->get_message_sequence(), id);
    auto record = likes.find_like_record(id);
    if (!record) continue;
    item->set_is_liked_by_current_user(record->liked);
    if (record->liked && item->get_like_count() == 0) item->set_like_count(1);
  }
}

}  // namespace feed
