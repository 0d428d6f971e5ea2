// feed::FeedPostUrlItem, its field table and its JSON functions.
#include "feed/feed_post_url_item.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "engine_foundation/log.h"
#include "tidejson/json_map.h"
#include "tidejson/parser.h"
#include "tidejson/pull_reader.h"

namespace feed {

using feed_gen::feed_post_url_item_media_type;
using tidejson::Json;

std::string FeedPostUrlItem::get_domain() {
  std::lock_guard<std::mutex> lock(cache_mutex_);
  if (domain_.empty() && !url_.empty()) {
    const size_t scheme_end = url_.find("://");
    size_t start = scheme_end == std::string::npos ? 0 : scheme_end + 3;
    if (url_.compare(start, 4, "www.") == 0) start += 4;
    const size_t slash = url_.find('/', start);
    domain_ = url_.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
  }
  return domain_;
}

const char* url_item_media_type_text(feed_post_url_item_media_type type) {
  switch (type) {
    case feed_post_url_item_media_type::IMAGE: return "image";
    case feed_post_url_item_media_type::VIDEO: return "video";
    case feed_post_url_item_media_type::AUDIO: return "audio";
    default: return "default";
  }
}

feed_post_url_item_media_type url_item_media_type_from_text(const std::string& text) {
  if (text == "image") return feed_post_url_item_media_type::IMAGE;
  if (text == "video") return feed_post_url_item_media_type::VIDEO;
  if (text == "audio") return feed_post_url_item_media_type::AUDIO;
  return feed_post_url_item_media_type::DEFAULT;
}

const JsonField<FeedPostUrlItem> kFeedPostUrlItemFields[4] = {
    {"Title", [](FeedPostUrlItem& r) { return Json(r.get_title()); },
     [](FeedPostUrlItem& r, Json& v) { r.set_title(take_string(v)); }},
    {"URL", [](FeedPostUrlItem& r) { return Json(r.get_url()); },
     [](FeedPostUrlItem& r, Json& v) { r.set_url(take_string(v)); }},
    {"ThumbnailURL", [](FeedPostUrlItem& r) { return Json(r.get_thumbnail_url()); },
     [](FeedPostUrlItem& r, Json& v) { r.set_thumbnail_url(take_string(v)); }},
    {"Type", [](FeedPostUrlItem& r) { return Json(url_item_media_type_text(r.get_media_type())); },
     [](FeedPostUrlItem& r, Json& v) {
       r.set_media_type(url_item_media_type_from_text(v.as_string()));
     }},
};

std::shared_ptr<FeedPostUrlItem> parse_feed_post_url_item(const Json& json) {
  if (json.get_type() != Json::string_type) {
    engine_foundation::log_error("invalid json item type");
    return nullptr;
  }
  std::string err;
  Json object = tidejson::from_text(json.as_string(), err);
  if (object.get_type() != Json::object_type) {
    engine_foundation::log_error("invalid json structure");
    return nullptr;
  }
  auto item = std::make_shared<FeedPostUrlItem>();
  read_fields(kFeedPostUrlItemFields, object, *item);
  return item;
}

bool read_feed_post_url_item_text(const std::string& text, std::shared_ptr<FeedPostUrlItem>& item) {
  using Kind = tidejson::JsonPullReader::Kind;
  std::string err;
  tidejson::JsonPullReader in(text.data(), text.size(), err);
  if (in.next_value() != Kind::object) return false;
  auto read = std::make_shared<FeedPostUrlItem>();
  bool seen[std::size(kFeedPostUrlItemFields)] = {};
  std::string_view key;
  while (in.next_member(key)) {
    size_t i = 0;
    while (i < std::size(kFeedPostUrlItemFields) && key != kFeedPostUrlItemFields[i].key) ++i;
    if (i == std::size(kFeedPostUrlItemFields)) {
      in.skip_value();
      continue;
    }
    // A repeated key (the last one counts) and values that are no string
    // are left to the document reader.
    if (seen[i] || in.next_value() != Kind::string) return false;
    seen[i] = true;
    std::string value = in.read_string();
    switch (i) {  // the entries of the table, in its order
      case 0: read->set_title(std::move(value)); break;
      case 1: read->set_url(std::move(value)); break;
      case 2: read->set_thumbnail_url(std::move(value)); break;
      default: read->set_media_type(url_item_media_type_from_text(value)); break;
    }
  }
  if (!in.finish()) return false;
  item = std::move(read);
  return true;
}

Json feed_post_url_item_to_json(const std::shared_ptr<FeedPostUrlItem>& item) {
  if (!item) return Json(nullptr);
  tidejson::JsonMap members;
  for (const auto& field : kFeedPostUrlItemFields)
    members.insert_or_assign(field.key, field.write(*item));
  return Json(Json(std::move(members)).to_text());
}

}  // namespace feed
