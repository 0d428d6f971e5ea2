// feed::FeedPostItem, its field table, its wire codes and its JSON
// functions.
#include "feed/feed_post_item.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "engine_foundation/log.h"
#include "engine_foundation/media_urls.h"
#include "tidejson/json_map.h"

namespace feed {

using feed_gen::feed_post_item_type;
using feed_gen::feed_post_media_type;
using tidejson::Json;

namespace {

// A computed getter: builds the cache while it is empty.
template <class Build>
std::string cached(std::mutex& mutex, std::string& cache, Build&& build) {
  std::lock_guard<std::mutex> lock(mutex);
  if (cache.empty()) cache = build();
  return cache;
}

}  // namespace

std::string FeedPostItem::get_conversation_icon_url() {
  return cached(cache_mutex_, conversation_icon_url_, [this] {
    return engine_foundation::photo_download_url(conversation_icon_object_id_);
  });
}

std::string FeedPostItem::get_media_download_url() {
  return cached(cache_mutex_, media_download_url_, [this] {
    int32_t kind = 3;  // no URL
    if (media_type_ == feed_post_media_type::IMAGE) kind = 0;
    if (media_type_ == feed_post_media_type::VIDEO) kind = 1;
    return engine_foundation::media_url_for_kind(object_id_, kind);
  });
}

std::string FeedPostItem::get_thumbnail_download_url() {
  return cached(cache_mutex_, thumbnail_download_url_,
                [this] { return engine_foundation::media_thumbnail_url(object_id_); });
}

feed_post_media_type media_type_from_wire(int32_t code) {
  switch (code) {
    case 1: return feed_post_media_type::IMAGE;
    case 3: return feed_post_media_type::VIDEO;
    case 8: return feed_post_media_type::OTHER;
    default: return feed_post_media_type::UNKNOWN;
  }
}

int32_t media_type_to_wire(feed_post_media_type type) {
  switch (type) {
    case feed_post_media_type::IMAGE: return 1;
    case feed_post_media_type::VIDEO: return 3;
    case feed_post_media_type::OTHER: return 8;
    default: return 0;
  }
}

feed_post_item_type item_type_from_wire(int32_t code) {
  switch (code) {
    case 1: return feed_post_item_type::POST;
    case 2: return feed_post_item_type::MARKER;
    default: return feed_post_item_type::UNKNOWN;
  }
}

int32_t item_type_to_wire(feed_post_item_type type) {
  switch (type) {
    case feed_post_item_type::POST: return 1;
    case feed_post_item_type::MARKER: return 2;
    default: return 0;
  }
}

int64_t message_token_from_text(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a negative number, whose range reaches the minimum.
  const int64_t min = std::numeric_limits<int64_t>::min();
  int64_t value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (value < (min + digit) / 10) {
      saturated = true;
      break;
    }
    value = value * 10 - digit;
  }
  if (saturated) return negative ? min : std::numeric_limits<int64_t>::max();
  if (negative) return value;
  return value == min ? std::numeric_limits<int64_t>::max() : -value;
}

const JsonField<FeedPostItem> kFeedPostItemFields[14] = {
    {"groupId", [](FeedPostItem& r) { return Json(r.get_conversation_id()); },
     [](FeedPostItem& r, const Json& v) { r.set_conversation_id(v.as_string()); }},
    {"groupUri", [](FeedPostItem& r) { return Json(r.get_conversation_uri()); },
     [](FeedPostItem& r, const Json& v) { r.set_conversation_uri(v.as_string()); }},
    {"creatorIcn", [](FeedPostItem& r) { return Json(r.get_conversation_icon_object_id()); },
     [](FeedPostItem& r, const Json& v) { r.set_conversation_icon_object_id(v.as_string()); }},
    {"groupName", [](FeedPostItem& r) { return Json(r.get_conversation_name()); },
     [](FeedPostItem& r, const Json& v) { r.set_conversation_name(v.as_string()); }},
    {"seq", [](FeedPostItem& r) { return Json(r.get_message_sequence()); },
     [](FeedPostItem& r, const Json& v) { r.set_message_sequence(v.as_int()); }},
    {"tok", [](FeedPostItem& r) { return Json(std::to_string(r.get_message_token())); },
     [](FeedPostItem& r, const Json& v) {
       r.set_message_token(message_token_from_text(v.as_string()));
     }},
    {"date",
     [](FeedPostItem& r) { return Json(static_cast<long long>(r.get_message_timestamp())); },
     [](FeedPostItem& r, const Json& v) { r.set_message_timestamp(v.as_int64()); }},
    {"txt", [](FeedPostItem& r) { return Json(r.get_message_text()); },
     [](FeedPostItem& r, const Json& v) { r.set_message_text(v.as_string()); }},
    {"mediaType", [](FeedPostItem& r) { return Json(media_type_to_wire(r.get_media_type())); },
     [](FeedPostItem& r, const Json& v) { r.set_media_type(media_type_from_wire(v.as_int())); }},
    {"objid", [](FeedPostItem& r) { return Json(r.get_object_id()); },
     [](FeedPostItem& r, const Json& v) { r.set_object_id(v.as_string()); }},
    {"likeCount", [](FeedPostItem& r) { return Json(r.get_like_count()); },
     [](FeedPostItem& r, const Json& v) { r.set_like_count(v.as_int()); }},
    // Read with as_int: a JSON boolean therefore reads as not liked.
    {"isLiked", [](FeedPostItem& r) { return Json(r.get_is_liked_by_current_user() ? 1 : 0); },
     [](FeedPostItem& r, const Json& v) { r.set_is_liked_by_current_user(v.as_int() != 0); }},
    {"creatorName", [](FeedPostItem& r) { return Json(r.get_creator_name()); },
     [](FeedPostItem& r, const Json& v) { r.set_creator_name(v.as_string()); }},
    {"clientInfo", [](FeedPostItem& r) { return feed_post_url_item_to_json(r.url_item()); },
     [](FeedPostItem& r, const Json& v) { r.set_url(parse_feed_post_url_item(v)); }},
};

namespace {

// The member `key` of `object`, or null when it has none.
const Json* member(const tidejson::JsonMap& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &it->second;
}

}  // namespace

std::shared_ptr<FeedPostItem> parse_feed_post_item(const Json& json) {
  if (json.get_type() != Json::object_type) {
    engine_foundation::log_error("invalid json item type");
    return nullptr;
  }
  auto item = std::make_shared<FeedPostItem>();
  const auto& post = json.as_object();

  const Json* type = member(post, "type");
  if (!type) {
    engine_foundation::log_error("Cannot find tag 'type' in post item json");
    return item;
  }
  item->set_item_type(item_type_from_wire(type->as_int()));
  if (item->get_item_type() != feed_post_item_type::POST) return item;

  if (const Json* data = member(post, "data")) {
    const auto& fields = data->as_object();
    for (const auto& field : kFeedPostItemFields) {
      const Json* value = member(fields, field.key);
      if (value && *value != Json()) field.read(*item, *value);
    }
  } else {
    engine_foundation::log_error("Cannot find tag 'data' in post item json");
  }

  if (const Json* share = member(post, "share")) {
    if (const Json* url = member(share->as_object(), "url")) item->set_share_url(url->as_string());
  } else {
    engine_foundation::log_error("Cannot find tag 'share' in post item json");
  }
  return item;
}

Json feed_post_item_to_json(const std::shared_ptr<FeedPostItem>& item) {
  tidejson::JsonMap object;
  object.insert_or_assign("type", Json(item_type_to_wire(item->get_item_type())));
  if (item->get_item_type() != feed_post_item_type::POST) return Json(std::move(object));
  tidejson::JsonMap data;
  for (const auto& field : kFeedPostItemFields)
    data.insert_or_assign(field.key, field.write(*item));
  object.insert_or_assign("data", Json(std::move(data)));
  object.insert_or_assign("share", Json(tidejson::JsonMap{{"url", Json(item->get_share_url())}}));
  return Json(std::move(object));
}

}  // namespace feed
