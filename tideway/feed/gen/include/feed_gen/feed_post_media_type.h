// The kind of media a feed post carries. IMAGE (the default) and VIDEO have a
// download URL ("jpg" and "mp4"); the other two have none.
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.feed.FeedPostMediaType, whose constants are declared in this order.
#pragma once

#include <cstdint>

namespace feed_gen {

enum class feed_post_media_type : int32_t {
  IMAGE = 0,
  VIDEO = 1,
  OTHER = 2,
  UNKNOWN = 3,
};

}  // namespace feed_gen
