// FeedPostsCallback receives the result of one feed fetch.
//
// Implemented by the app; called once per fetch on the app's UI thread.
#pragma once

#include <memory>

#include "engine_foundation_gen/error.h"
#include "engine_foundation_gen/optional.h"
#include "feed_gen/feed_post_items_collection.h"

namespace feed_gen {

class FeedPostsCallback {
 public:
  virtual ~FeedPostsCallback() {}

  // `error` is absent on success; `collection` may be empty (null in Java).
  virtual void on_fetch_feed_posts(
      const std::shared_ptr<FeedPostItemsCollection>& collection,
      const engine_foundation_gen::optional<engine_foundation_gen::Error>& error) = 0;
};

}  // namespace feed_gen
