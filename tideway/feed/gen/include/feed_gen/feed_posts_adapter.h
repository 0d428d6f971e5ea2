// FeedPostsAdapter serves the app's feed of public-chat posts: fetches,
// likes and unlikes.
//
// Implemented natively; the app calls it from any thread and receives every
// result on its UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "feed_gen/feed_posts_callback.h"
#include "feed_gen/feed_posts_fetch_sort_type.h"
#include "feed_gen/feed_posts_fetch_type.h"

namespace feed_gen {

class FeedPostsAdapter {
 public:
  virtual ~FeedPostsAdapter() {}

  // Starts a fetch and returns; an empty callback starts nothing.
  virtual void fetch_feed_posts(feed_posts_fetch_type fetch_type,
                                feed_posts_fetch_sort_type sort_type,
                                const std::shared_ptr<FeedPostsCallback>& callback) = 0;
  virtual void like_public_chat_post(const std::string& conversation_uri,
                                     int32_t message_sequence) = 0;
  virtual void unlike_public_chat_post(const std::string& conversation_uri,
                                       int32_t message_sequence) = 0;
};

}  // namespace feed_gen
