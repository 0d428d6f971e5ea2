// The order a fetch asks the feed service for: DEFAULT sends sort 0, SORTED
// sort 1.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.feed.FeedPostsFetchSortType, whose constants are declared in this order.
#pragma once

#include <cstdint>

namespace feed_gen {

enum class feed_posts_fetch_sort_type : int32_t {
  DEFAULT = 0,
  SORTED = 1,
};

}  // namespace feed_gen
