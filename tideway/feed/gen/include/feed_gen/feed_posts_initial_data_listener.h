// FeedPostsInitialDataListener receives the feed stored on the device when a
// posts adapter is created, so that the app has content at once.
//
// Implemented by the app; called once, on the app's UI thread.
#pragma once

#include <memory>

#include "feed_gen/feed_post_items_collection.h"

namespace feed_gen {

class FeedPostsInitialDataListener {
 public:
  virtual ~FeedPostsInitialDataListener() {}

  virtual void on_fetch_offline_feed_posts(
      const std::shared_ptr<FeedPostItemsCollection>& collection) = 0;
};

}  // namespace feed_gen
