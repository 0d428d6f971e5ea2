// FeedPostItemsCollection is the list of feed entries one fetch, or the
// offline copy, delivers.
//
// Implemented natively (feed::FeedPostItemsCollection); the app reads it
// from any thread.
#pragma once

#include <memory>
#include <vector>

#include "feed_gen/feed_post_item.h"

namespace feed_gen {

class FeedPostItemsCollection {
 public:
  virtual ~FeedPostItemsCollection() {}

  // A copy of the list, in feed order.
  virtual std::vector<std::shared_ptr<FeedPostItem>> get_feed_post_items() = 0;
};

}  // namespace feed_gen
