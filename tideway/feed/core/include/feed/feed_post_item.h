// feed::FeedPostItem is one entry of the public-chat feed: its item type
// and, for a post (item type POST), the conversation, the message, its media
// and like state, the share URL and the link preview.
//
// Items are made by parse_feed_post_item and filled on one thread before the
// app sees them. Afterwards the app reads them from any thread while the
// posts adapter may still adjust the like count and the liked flag, which
// are therefore atomic. The three computed getters (icon, media and
// thumbnail URLs) build their value from the stored ids on first use and
// keep it, under the item's mutex; an empty result is computed again on the
// next call. Setters never touch these caches.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "feed/feed_post_url_item.h"
#include "feed/json_field.h"
#include "feed_gen/feed_post_item.h"
#include "tidejson/json.h"

namespace feed {

class FeedPostItem final : public feed_gen::FeedPostItem {
 public:
  std::string get_conversation_id() override { return conversation_id_; }
  std::string get_conversation_uri() override { return conversation_uri_; }
  std::string get_conversation_icon_object_id() override { return conversation_icon_object_id_; }
  // photo_download_url of the icon object id.
  std::string get_conversation_icon_url() override;
  std::string get_conversation_name() override { return conversation_name_; }
  int32_t get_message_sequence() override { return message_sequence_; }
  int64_t get_message_token() override { return message_token_; }
  int64_t get_message_timestamp() override { return message_timestamp_; }
  std::string get_message_text() override { return message_text_; }
  feed_gen::feed_post_media_type get_media_type() override { return media_type_; }
  std::string get_object_id() override { return object_id_; }
  // The image URL for IMAGE, the video URL for VIDEO, "" for the others.
  std::string get_media_download_url() override;
  // media_thumbnail_url of the object id.
  std::string get_thumbnail_download_url() override;
  std::string get_share_url() override { return share_url_; }
  int32_t get_like_count() override { return like_count_; }
  bool get_is_liked_by_current_user() override { return is_liked_by_current_user_; }
  std::string get_creator_name() override { return creator_name_; }
  feed_gen::feed_post_item_type get_item_type() override { return item_type_; }
  std::shared_ptr<feed_gen::FeedPostUrlItem> get_url() override { return url_item_; }

  // The conversation URI without a copy, for the thread that fills the
  // item (it is never changed once the app has the item).
  const std::string& conversation_uri() const { return conversation_uri_; }
  // The link preview as its own type; empty when the post has none.
  const std::shared_ptr<FeedPostUrlItem>& url_item() const { return url_item_; }

  void set_conversation_id(std::string v) { conversation_id_ = std::move(v); }
  void set_conversation_uri(std::string v) { conversation_uri_ = std::move(v); }
  void set_conversation_icon_object_id(std::string v) {
    conversation_icon_object_id_ = std::move(v);
  }
  void set_conversation_name(std::string v) { conversation_name_ = std::move(v); }
  void set_message_sequence(int32_t v) { message_sequence_ = v; }
  void set_message_token(int64_t v) { message_token_ = v; }
  void set_message_timestamp(int64_t v) { message_timestamp_ = v; }
  void set_message_text(std::string v) { message_text_ = std::move(v); }
  void set_media_type(feed_gen::feed_post_media_type v) { media_type_ = v; }
  void set_object_id(std::string v) { object_id_ = std::move(v); }
  void set_share_url(std::string v) { share_url_ = std::move(v); }
  void set_like_count(int32_t v) { like_count_ = v; }
  void set_is_liked_by_current_user(bool v) { is_liked_by_current_user_ = v; }
  void set_creator_name(std::string v) { creator_name_ = std::move(v); }
  void set_item_type(feed_gen::feed_post_item_type v) { item_type_ = v; }
  void set_url(std::shared_ptr<FeedPostUrlItem> v) { url_item_ = std::move(v); }

 private:
  std::string conversation_id_;
  std::string conversation_uri_;
  std::string conversation_icon_object_id_;
  std::string conversation_icon_url_;  // cache
  std::string conversation_name_;
  int32_t message_sequence_ = -1;
  int64_t message_token_ = -1;
  int64_t message_timestamp_ = -1;
  std::string message_text_;
  feed_gen::feed_post_media_type media_type_ = feed_gen::feed_post_media_type::IMAGE;
  std::string object_id_;
  std::string media_download_url_;      // cache
  std::string thumbnail_download_url_;  // cache
  std::string share_url_;
  std::atomic<int32_t> like_count_{-1};
  std::atomic<bool> is_liked_by_current_user_{false};
  std::string creator_name_;
  feed_gen::feed_post_item_type item_type_ = feed_gen::feed_post_item_type::POST;
  std::shared_ptr<FeedPostUrlItem> url_item_;
  std::mutex cache_mutex_;  // guards the three caches
};

// The post field table, the 14 keys of a post's "data" object in order:
// "groupId", "groupUri", "creatorIcn", "groupName", "seq", "tok", "date",
// "txt", "mediaType", "objid", "likeCount", "isLiked", "creatorName",
// "clientInfo".
extern const JsonField<FeedPostItem> kFeedPostItemFields[14];

// Wire codes of "mediaType": 1, 3 and 8 are IMAGE, VIDEO and OTHER, any
// other number UNKNOWN; written back as 1, 3, 8, and 0 for anything else.
feed_gen::feed_post_media_type media_type_from_wire(int32_t code);
int32_t media_type_to_wire(feed_gen::feed_post_media_type type);

// Wire codes of "type": 1 is POST, 2 MARKER, any other number UNKNOWN;
// written back as 1, 2, and 0 for anything else.
feed_gen::feed_post_item_type item_type_from_wire(int32_t code);
int32_t item_type_to_wire(feed_gen::feed_post_item_type type);

// The leading decimal integer of a "tok" text: leading blanks skipped, an
// optional sign, the digits up to the first non-digit. No digits give 0; a
// value beyond 64 bits saturates. Never throws.
int64_t message_token_from_text(const std::string& text);

// One post of the feed service's "feed" list (or of the offline store): a
// new item, or empty when the value is not an object (logged as "invalid
// json item type"). Missing "type", "data" or "share" parts are logged at
// error level and leave the item's defaults; null members of "data" are
// skipped. Nothing is thrown for bad input. A value moved in that no other
// handle shares (a document just parsed) gives up its strings to the item
// instead of being copied from, and is not to be read afterwards.
std::shared_ptr<FeedPostItem> parse_feed_post_item(tidejson::Json json);

// One post from the JSON text of `size` bytes at `text` (a piece of the
// offline file): false when the text is not JSON, or is JSON null, with
// `item` empty and nothing logged; otherwise true with `item` and the log
// lines that parse_feed_post_item gives for the text's document. Text in
// the stored form is read straight into the item, without a document.
bool parse_feed_post_item_text(const char* text, size_t size, std::shared_ptr<FeedPostItem>& item);

// The item of parse_feed_post_item_text read straight from the text, for a
// text in the form the offline store writes: an object whose known members
// (of the post, of "data", of "share" and of the link preview) are each
// given once, with the kind their writer gives them, or null in "data",
// and whose "type" is there. Any other text, even JSON, is not read (false,
// item untouched, nothing logged).
bool read_feed_post_item_text(const char* text, size_t size, std::shared_ptr<FeedPostItem>& item);

// The stored form: {"type": wire}, plus "data" (every field of the table)
// and "share" {"url"} for a POST.
tidejson::Json feed_post_item_to_json(const std::shared_ptr<FeedPostItem>& item);

}  // namespace feed
