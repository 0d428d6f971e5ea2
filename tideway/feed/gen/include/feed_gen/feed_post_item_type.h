// The kind of an entry of the feed. Only POST (the default) carries post
// data; the other two carry their type alone.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.feed.FeedPostItemType, whose constants are declared in this order.
#pragma once

#include <cstdint>

namespace feed_gen {

enum class feed_post_item_type : int32_t {
  POST = 0,
  MARKER = 1,
  UNKNOWN = 2,
};

}  // namespace feed_gen
