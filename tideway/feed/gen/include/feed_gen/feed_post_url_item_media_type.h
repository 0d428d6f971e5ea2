// The kind of page a post's link preview points to ("image", "video",
// "audio", and "default" for anything else).
//
// Each value equals the ordinal of the constant of the app's Java enum
// com.corvel.feed.FeedPostUrlItemMediaType, whose constants are declared in this order.
#pragma once

#include <cstdint>

namespace feed_gen {

enum class feed_post_url_item_media_type : int32_t {
  IMAGE = 0,
  VIDEO = 1,
  AUDIO = 2,
  DEFAULT = 3,
};

}  // namespace feed_gen
