// FeedPostItem is one entry of the public-chat feed: a post, or an entry
// that carries its item type only.
//
// Implemented natively (feed::FeedPostItem) and read by the app from any
// thread; getters never change the item as seen from outside.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "feed_gen/feed_post_item_type.h"
#include "feed_gen/feed_post_media_type.h"
#include "feed_gen/feed_post_url_item.h"

namespace feed_gen {

class FeedPostItem {
 public:
  virtual ~FeedPostItem() {}

  virtual std::string get_conversation_id() = 0;
  virtual std::string get_conversation_uri() = 0;
  virtual std::string get_conversation_icon_object_id() = 0;
  virtual std::string get_conversation_icon_url() = 0;
  virtual std::string get_conversation_name() = 0;
  virtual int32_t get_message_sequence() = 0;
  virtual int64_t get_message_token() = 0;
  virtual int64_t get_message_timestamp() = 0;
  virtual std::string get_message_text() = 0;
  virtual feed_post_media_type get_media_type() = 0;
  virtual std::string get_object_id() = 0;
  virtual std::string get_media_download_url() = 0;
  virtual std::string get_thumbnail_download_url() = 0;
  virtual std::string get_share_url() = 0;
  virtual int32_t get_like_count() = 0;
  virtual bool get_is_liked_by_current_user() = 0;
  virtual std::string get_creator_name() = 0;
  virtual feed_post_item_type get_item_type() = 0;
  // The link preview; empty when the post has none.
  virtual std::shared_ptr<FeedPostUrlItem> get_url() = 0;
};

}  // namespace feed_gen
