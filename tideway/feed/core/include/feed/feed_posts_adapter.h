// feed::FeedPostsAdapter serves the app's feed of public-chat posts. When it
// is made it hands the app's listener the feed stored on the device; on
// request it fetches the generic or the personalised feed from the feed web
// service; it records the user's likes on the device, lays them over every
// collection it delivers and stores every fetched collection for the next
// start. Every result reaches the app on its UI thread.
//
// Create it with std::make_shared. Threads: construction and the public
// operations run on the calling (Java) thread; web results are merged and
// stored on the adapter's background loop "feed_posts_adapter_bg_event_loop";
// callbacks and the listener run on the UI runner. The fields never change
// after construction, and the adapter holds no lock (the likes store guards
// itself). A pending authentication holds the adapter (shared_from_this) and
// a request in flight the parts it uses, so a result that arrives after the
// app released the adapter is still merged, delivered and stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine_foundation/event_loop_cpp.h"
#include "engine_foundation/event_loop_ref.h"
#include "engine_foundation/service_provider.h"
#include "feed/access_token_credentials_provider.h"
#include "feed/feed_post_items_collection.h"
#include "feed/feed_posts_offline_provider.h"
#include "feed/feed_posts_rest_provider.h"
#include "feed/feed_request_params.h"
#include "feed/likes_offline_provider.h"
#include "feed_gen/feed_posts_adapter.h"
#include "feed_gen/feed_posts_initial_data_listener.h"
#include "feed_gen/feed_service_provider.h"

namespace feed {

// The name of the adapter's background loop thread.
extern const char kFeedPostsBackgroundLoopName[];

// The line logged when a personalised fetch finds no access token.
extern const char kNoCredentialsForPersonalizedFeed[];

class FeedPostsAdapter final : public feed_gen::FeedPostsAdapter,
                               public std::enable_shared_from_this<FeedPostsAdapter> {
 public:
  // Builds the adapter's services from the feed API's service provider and,
  // when `listener` is given, reads the offline feed, merges the local likes
  // into it and posts it to the listener on the UI runner (an empty
  // collection when nothing is stored). Errors of the app's objects are
  // thrown to the caller; an app without an IoModel throws
  // std::invalid_argument.
  FeedPostsAdapter(const std::shared_ptr<engine_foundation::ServiceProvider>& service_provider,
                   std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider,
                   const std::shared_ptr<feed_gen::FeedPostsInitialDataListener>& listener);
  ~FeedPostsAdapter() override;

  // Starts one fetch and returns; the callback's on_fetch_feed_posts runs
  // once, later, on the UI runner. An empty callback starts nothing. Errors
  // of the app's variables are thrown, and then nothing is fetched; an app
  // without a variables provider throws std::invalid_argument.
  void fetch_feed_posts(feed_gen::feed_posts_fetch_type fetch_type,
                        feed_gen::feed_posts_fetch_sort_type sort_type,
                        const std::shared_ptr<feed_gen::FeedPostsCallback>& callback) override;
  // Record the like or unlike in the likes store (memory at once, the file
  // in the background). Nothing goes to the server.
  void like_public_chat_post(const std::string& conversation_uri,
                             int32_t message_sequence) override;
  void unlike_public_chat_post(const std::string& conversation_uri,
                               int32_t message_sequence) override;

  // Lays the local likes over the collection's items: a record sets the
  // liked flag to its value, and a like of a post the server counts 0 times
  // makes the count 1. An empty pointer is left alone.
  static void merge_likes(PublicChatPostsLikesOfflineProvider& likes,
                          const std::shared_ptr<FeedPostItemsCollection>& collection);

 private:
  // The common tail of both fetch types.
  void fetch_feed_posts_from_web(const FeedRequestParams& request,
                                 const std::shared_ptr<feed_gen::FeedPostsCallback>& callback);

  const std::shared_ptr<engine_foundation::EventLoopRef> ui_runner_;
  const std::shared_ptr<engine_foundation::EventLoopCpp> background_loop_;
  const std::shared_ptr<FeedPostsRestProvider> rest_provider_;
  const std::shared_ptr<FeedPostsOfflineProvider> offline_provider_;
  const std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider_;
  const std::shared_ptr<AccessTokenCredentialsProvider> access_token_provider_;
  const std::shared_ptr<PublicChatPostsLikesOfflineProvider> likes_;
};

}  // namespace feed
