// Which feed a fetch asks for: the one personalised for the signed-in user
// (needs an access token) or the generic one for everybody.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.feed.FeedPostsFetchType, whose constants are declared in this order.
#pragma once

#include <cstdint>

namespace feed_gen {

enum class feed_posts_fetch_type : int32_t {
  PERSONALIZED = 0,
  GENERIC = 1,
};

}  // namespace feed_gen
