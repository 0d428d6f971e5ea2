// feed::FeedPostItemsCollection is the list of feed entries that one fetch,
// or the offline copy, delivers; empty when made.
//
// Filled on one thread before the app sees it (by the REST provider or the
// offline store); afterwards any thread may read it, and each read gets its
// own copy of the list.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "feed_gen/feed_post_item.h"
#include "feed_gen/feed_post_items_collection.h"

namespace feed {

class FeedPostItemsCollection final : public feed_gen::FeedPostItemsCollection {
 public:
  using Items = std::vector<std::shared_ptr<feed_gen::FeedPostItem>>;

  // A copy of the list, in feed order.
  Items get_feed_post_items() override { return items_; }

  // Replaces the list with a copy of `items` (with `items` itself).
  void set_feed_post_items(const Items& items) { items_ = items; }
  void set_feed_post_items(Items&& items) { items_ = std::move(items); }

  // The list itself, for the thread that fills the collection before the
  // app sees it.
  const Items& items() const { return items_; }

 private:
  Items items_;
};

}  // namespace feed
