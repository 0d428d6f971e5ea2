// feed::FeedPostUrlItem is the link preview of a feed post: URL, thumbnail
// URL, media type and title, and the domain computed from the URL.
//
// Filled by parse_feed_post_url_item on one thread, then read by any
// thread. get_domain computes its cache under the item's mutex, so first
// calls from several threads do not race; while the URL is empty nothing is
// cached.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "feed/json_field.h"
#include "feed_gen/feed_post_url_item.h"
#include "tidejson/json.h"

namespace feed {

class FeedPostUrlItem final : public feed_gen::FeedPostUrlItem {
 public:
  std::string get_url() override { return url_; }
  // The text after the first "://" (or from the start), past a leading
  // "www.", up to the first "/" after that; "" for an empty URL.
  std::string get_domain() override;
  std::string get_thumbnail_url() override { return thumbnail_url_; }
  feed_gen::feed_post_url_item_media_type get_media_type() override { return media_type_; }
  std::string get_title() override { return title_; }

  void set_url(std::string url) { url_ = std::move(url); }
  void set_thumbnail_url(std::string url) { thumbnail_url_ = std::move(url); }
  void set_media_type(feed_gen::feed_post_url_item_media_type type) { media_type_ = type; }
  void set_title(std::string title) { title_ = std::move(title); }

 private:
  std::string url_;
  std::mutex cache_mutex_;
  std::string domain_;  // cache, guarded by cache_mutex_
  std::string thumbnail_url_;
  feed_gen::feed_post_url_item_media_type media_type_ =
      feed_gen::feed_post_url_item_media_type::IMAGE;
  std::string title_;
};

// The field table: "Title", "URL", "ThumbnailURL", "Type" (the media type as
// "image", "video", "audio" or "default").
extern const JsonField<FeedPostUrlItem> kFeedPostUrlItemFields[4];

// The text of a media type and back ("default" for any value or text not
// named).
const char* url_item_media_type_text(feed_gen::feed_post_url_item_media_type type);
feed_gen::feed_post_url_item_media_type url_item_media_type_from_text(const std::string& text);

// A post's "clientInfo" is a JSON string whose characters are the JSON text
// of an object with the table's keys. A value that is not a string logs
// "invalid json item type", a text that is not an object "invalid json
// structure" (both at error level); either gives an empty pointer.
std::shared_ptr<FeedPostUrlItem> parse_feed_post_url_item(const tidejson::Json& json);

// The item that parse_feed_post_url_item gives for a string holding
// `text`, read straight from the text, for a text in the form the item is
// stored in: an object whose table keys, each given once, hold strings.
// Any other text, even JSON, is not read (false, item untouched, nothing
// logged); parse_feed_post_url_item decides about it.
bool read_feed_post_url_item_text(const std::string& text, std::shared_ptr<FeedPostUrlItem>& item);

// The item as such a string, or JSON null for an empty pointer.
tidejson::Json feed_post_url_item_to_json(const std::shared_ptr<FeedPostUrlItem>& item);

}  // namespace feed
