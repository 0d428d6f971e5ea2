// FeedPostUrlItem is the link preview a feed post may carry.
//
// Implemented natively (feed::FeedPostUrlItem) and read by the app from any
// thread.
#pragma once

#include <string>

#include "feed_gen/feed_post_url_item_media_type.h"

namespace feed_gen {

class FeedPostUrlItem {
 public:
  virtual ~FeedPostUrlItem() {}

  virtual std::string get_url() = 0;
  // The host part of the URL, without a leading "www.".
  virtual std::string get_domain() = 0;
  virtual std::string get_thumbnail_url() = 0;
  virtual feed_post_url_item_media_type get_media_type() = 0;
  virtual std::string get_title() = 0;
};

}  // namespace feed_gen
