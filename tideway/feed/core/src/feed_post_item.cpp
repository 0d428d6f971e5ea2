// feed::FeedPostItem, its field table, its wire codes and its JSON
// functions.
#include "feed/feed_post_item.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine_foundation/log.h"
#include "platform_info/media_urls.h"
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
  // The blanks of the C locale.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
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
     [](FeedPostItem& r, Json& v) { r.set_conversation_id(take_string(v)); }},
    {"groupUri", [](FeedPostItem& r) { return Json(r.get_conversation_uri()); },
     [](FeedPostItem& r, Json& v) { r.set_conversation_uri(take_string(v)); }},
    {"creatorIcn", [](FeedPostItem& r) { return Json(r.get_conversation_icon_object_id()); },
     [](FeedPostItem& r, Json& v) { r.set_conversation_icon_object_id(take_string(v)); }},
    {"groupName", [](FeedPostItem& r) { return Json(r.get_conversation_name()); },
     [](FeedPostItem& r, Json& v) { r.set_conversation_name(take_string(v)); }},
    {"seq", [](FeedPostItem& r) { return Json(r.get_message_sequence()); },
     [](FeedPostItem& r, Json& v) { r.set_message_sequence(v.as_int()); }},
    {"tok", [](FeedPostItem& r) { return Json(std::to_string(r.get_message_token())); },
     [](FeedPostItem& r, Json& v) { r.set_message_token(message_token_from_text(v.as_string())); }},
    {"date",
     [](FeedPostItem& r) { return Json(static_cast<long long>(r.get_message_timestamp())); },
     [](FeedPostItem& r, Json& v) { r.set_message_timestamp(v.as_int64()); }},
    {"txt", [](FeedPostItem& r) { return Json(r.get_message_text()); },
     [](FeedPostItem& r, Json& v) { r.set_message_text(take_string(v)); }},
    {"mediaType", [](FeedPostItem& r) { return Json(media_type_to_wire(r.get_media_type())); },
     [](FeedPostItem& r, Json& v) { r.set_media_type(media_type_from_wire(v.as_int())); }},
    {"objid", [](FeedPostItem& r) { return Json(r.get_object_id()); },
     [](FeedPostItem& r, Json& v) { r.set_object_id(take_string(v)); }},
    {"likeCount", [](FeedPostItem& r) { return Json(r.get_like_count()); },
     [](FeedPostItem& r, Json& v) { r.set_like_count(v.as_int()); }},
    // Read with as_int: a JSON boolean therefore reads as not liked.
    {"isLiked", [](FeedPostItem& r) { return Json(r.get_is_liked_by_current_user() ? 1 : 0); },
     [](FeedPostItem& r, Json& v) { r.set_is_liked_by_current_user(v.as_int() != 0); }},
    {"creatorName", [](FeedPostItem& r) { return Json(r.get_creator_name()); },
     [](FeedPostItem& r, Json& v) { r.set_creator_name(take_string(v)); }},
    {"clientInfo", [](FeedPostItem& r) { return feed_post_url_item_to_json(r.url_item()); },
     [](FeedPostItem& r, Json& v) { r.set_url(parse_feed_post_url_item(v)); }},
};

namespace {

// The one member of a post's "share" object that is read.
const JsonField<FeedPostItem> kShareFields[1] = {
    {"url", [](FeedPostItem& r) { return Json(r.get_share_url()); },
     [](FeedPostItem& r, Json& v) { r.set_share_url(take_string(v)); }},
};

}  // namespace

std::shared_ptr<FeedPostItem> parse_feed_post_item(Json json) {
  if (json.get_type() != Json::object_type) {
    engine_foundation::log_error("invalid json item type");
    return nullptr;
  }
  auto item = std::make_shared<FeedPostItem>();
  // A post the caller handed over whole is taken apart; one it keeps is
  // copied from.
  tidejson::JsonMap* own = json.exclusive_object();
  const tidejson::JsonMap& post = own ? *own : json.as_object();
  // Calls `read` with the member `key` (the post's own, or a copy), or
  // returns false when there is none.
  auto with_member = [&](const char* key, auto&& read) {
    if (own) {
      auto it = detail::find_member(*own, key);
      if (it == own->end()) return false;
      read(it->second);
      return true;
    }
    auto it = detail::find_member(post, key);
    if (it == post.end()) return false;
    Json copy = it->second;
    read(copy);
    return true;
  };

  if (!with_member("type",
                   [&](Json& type) { item->set_item_type(item_type_from_wire(type.as_int())); })) {
    engine_foundation::log_error("Cannot find tag 'type' in post item json");
    return item;
  }
  if (item->get_item_type() != feed_post_item_type::POST) return item;

  if (!with_member("data", [&](Json& data) {
        read_fields(kFeedPostItemFields, data, *item, /*skip_null=*/true);
      })) {
    engine_foundation::log_error("Cannot find tag 'data' in post item json");
  }
  if (!with_member("share", [&](Json& share) { read_fields(kShareFields, share, *item); })) {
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
