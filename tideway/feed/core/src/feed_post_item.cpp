// feed::FeedPostItem, its field table, its wire codes and its JSON
// functions.
#include "feed/feed_post_item.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine_foundation/log.h"
#include "platform_info/media_urls.h"
#include "tidejson/json_map.h"
#include "tidejson/parser.h"
#include "tidejson/pull_reader.h"

namespace feed {

using feed_gen::feed_post_item_type;
using feed_gen::feed_post_media_type;
using tidejson::Json;

namespace {

// A computed getter: builds the cache while it is empty.
template <class Build>
std::string cached(std::mutex& mutex, std::string& cache, Build&& build) {
  // All computed getters of an item share this mutex, which is not recursive. A build function
  // must therefore not call another getter that goes through cached, or the thread would wait for
  // itself.
  std::lock_guard<std::mutex> lock(mutex);
  // Empty doubles as "not built yet", so a build that yields an empty string is repeated on the
  // next call.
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
    // OTHER and UNKNOWN media keep this kind, since the two tests below replace it for images and
    // videos alone.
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

// Codes outside the table become UNKNOWN, which media_type_to_wire writes as 0. The mapping thus
// loses the original number: a post read with code 5 is written back with 0.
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

// A code other than 1 or 2 gives UNKNOWN, and both parsers then return an item that carries
// nothing but its type.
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

// Reads the leading decimal number of a text and ignores what follows it, so "12ab" gives 12,
// while a text without digits gives 0. Numbers beyond the int64_t range end at its nearest limit.
int64_t message_token_from_text(const std::string& text) {
  size_t i = 0;
  // The blanks of the C locale.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  // At most one sign is accepted; a second one is no digit and ends the number, so "--5" gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a negative number, whose range reaches the minimum.
  const int64_t min = std::numeric_limits<int64_t>::min();
  int64_t value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tests before multiplying, as signed overflow would be undefined. The division rounds towards
    // zero, which makes the bound exact: at -922337203685477580 a further 8 still fits and gives
    // the minimum, while for a 9 the bound is -922337203685477579 and the value saturates.
    if (value < (min + digit) / 10) {
      saturated = true;
      break;
    }
    value = value * 10 - digit;
  }
  if (saturated) return negative ? min : std::numeric_limits<int64_t>::max();
  if (negative) return value;
  // The minimum has no positive counterpart, so "9223372036854775808" without a minus sign gives
  // the maximum instead of an overflowing negation.
  return value == min ? std::numeric_limits<int64_t>::max() : -value;
}

// Each entry pairs the writer and the reader of one member of "data". kFeedPostItemTextReaders is
// matched to this table by position, so an entry added, removed or moved here needs the same
// change there. The token travels as decimal text, which keeps all 64 bits out of reach of readers
// that hold numbers as doubles.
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
  // This is the one case that returns null; an object with missing members still gives an item,
  // with defaults for what was not read.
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
    // The reader functions may take the value apart, so they get a copy and the caller's document
    // stays whole.
    Json copy = it->second;
    read(copy);
    return true;
  };

  // Without a type nothing else is read, and the item goes back with its default fields.
  if (!with_member("type",
                   [&](Json& type) { item->set_item_type(item_type_from_wire(type.as_int())); })) {
    engine_foundation::log_error("Cannot find tag 'type' in post item json");
    return item;
  }
  if (item->get_item_type() != feed_post_item_type::POST) return item;

  // A null member of "data" is skipped and leaves its field at the default, the same rule
  // read_data_text follows.
  if (!with_member("data", [&](Json& data) {
        read_fields(kFeedPostItemFields, data, *item, /*skip_null=*/true);
      })) {
    engine_foundation::log_error("Cannot find tag 'data' in post item json");
  }
  // A missing "share" is logged but does not spoil the post; the share URL just stays unset.
  if (!with_member("share", [&](Json& share) { read_fields(kShareFields, share, *item); })) {
    engine_foundation::log_error("Cannot find tag 'share' in post item json");
  }
  return item;
}

namespace {

using tidejson::JsonNumber;
using tidejson::JsonPullReader;
using Kind = JsonPullReader::Kind;

// Each entry of the post field table as read from the stored text, in the
// table's order: the value (never null) is taken when it has the form the
// writer gives it; false leaves the post to the document reader.
using TextReader = bool (*)(FeedPostItem& r, JsonPullReader& in, Kind kind);

bool int32_of(JsonPullReader& in, Kind kind, int32_t& value) {
  if (kind != Kind::number) return false;
  const JsonNumber number = in.read_number();
  // The value is stored before its form is known and may be cut: 3000000000 does not fit an
  // int32_t. A caller must not use it when the result is false.
  value = static_cast<int32_t>(number.integer);
  return number.form == JsonNumber::int32;
}

template <void (FeedPostItem::*set)(std::string)>
bool text_field(FeedPostItem& r, JsonPullReader& in, Kind kind) {
  if (kind != Kind::string) return false;
  (r.*set)(in.read_string());
  return true;
}

template <void (FeedPostItem::*set)(int32_t)>
bool int_field(FeedPostItem& r, JsonPullReader& in, Kind kind) {
  int32_t value;
  if (!int32_of(in, kind, value)) return false;
  (r.*set)(value);
  return true;
}

// Indexed by the entry number of kFeedPostItemFields. The size follows that table, so an entry
// added there without a reader here would compile and leave a null pointer to be called.
const TextReader kFeedPostItemTextReaders[std::size(kFeedPostItemFields)] = {
    text_field<&FeedPostItem::set_conversation_id>,
    text_field<&FeedPostItem::set_conversation_uri>,
    text_field<&FeedPostItem::set_conversation_icon_object_id>,
    text_field<&FeedPostItem::set_conversation_name>,
    int_field<&FeedPostItem::set_message_sequence>,
    [](FeedPostItem& r, JsonPullReader& in, Kind kind) {
      if (kind != Kind::string) return false;
      r.set_message_token(message_token_from_text(in.read_string()));
      return true;
    },
    [](FeedPostItem& r, JsonPullReader& in, Kind kind) {
      if (kind != Kind::number) return false;
      const JsonNumber number = in.read_number();
      // Set even when the number turns out to be real and false is returned; that does no harm,
      // because a refused item is dropped by read_feed_post_item_text.
      r.set_message_timestamp(number.integer);
      return number.form != JsonNumber::real;
    },
    text_field<&FeedPostItem::set_message_text>,
    [](FeedPostItem& r, JsonPullReader& in, Kind kind) {
      int32_t code;
      if (!int32_of(in, kind, code)) return false;
      r.set_media_type(media_type_from_wire(code));
      return true;
    },
    text_field<&FeedPostItem::set_object_id>,
    int_field<&FeedPostItem::set_like_count>,
    [](FeedPostItem& r, JsonPullReader& in, Kind kind) {
      int32_t liked;
      if (!int32_of(in, kind, liked)) return false;
      r.set_is_liked_by_current_user(liked != 0);
      return true;
    },
    text_field<&FeedPostItem::set_creator_name>,
    [](FeedPostItem& r, JsonPullReader& in, Kind kind) {
      if (kind != Kind::string) return false;
      std::shared_ptr<FeedPostUrlItem> url;
      // The stored form of this member is a text that itself holds the URL item. If that inner
      // text is not in the expected form, the whole post goes to the document reader.
      if (!read_feed_post_url_item_text(in.read_string(), url)) return false;
      r.set_url(std::move(url));
      return true;
    },
};

// The post table's keys in byte order, each with its entry.
const detail::SortedKeys<std::size(kFeedPostItemFields)>& post_keys() {
  // Sorted once, on the first call; the language makes this initialisation of a local static
  // thread-safe, and later calls just return the reference.
  static const auto sorted = detail::sorted_keys(kFeedPostItemFields);
  return sorted;
}

// The entry of the post table named `key`, or -1. A stored post holds its
// keys in the table's byte order, so the key after the last one found
// (`next`) is tried first.
int post_field_of(std::string_view key, size_t& next) {
  const auto& sorted = post_keys();
  // After "date", at sorted position 3, next is 4 and "groupId" there matches with a single
  // comparison. The result is the entry number in the field table, 0 for "groupId", not the sorted
  // position.
  if (next < sorted.keys.size() && sorted.keys[next] == key) return sorted.entry[next++];
  const auto it = std::lower_bound(sorted.keys.begin(), sorted.keys.end(), key);
  // An unknown key leaves next as it was, so a foreign member between two known ones does not cost
  // the following key its quick match.
  if (it == sorted.keys.end() || *it != key) return -1;
  next = static_cast<size_t>(it - sorted.keys.begin()) + 1;
  return sorted.entry[next - 1];
}

// The members of "data", just entered; false when the post is left to the
// document reader. A repeated key (of which the last counts there) is one
// reason.
bool read_data_text(JsonPullReader& in, FeedPostItem& item) {
  bool seen[std::size(kFeedPostItemFields)] = {};
  size_t next = 0;
  std::string_view key;
  while (in.next_member(key)) {
    const int field = post_field_of(key, next);
    if (field < 0) {
      // The value has to be passed over even though it is not wanted, because the reader stands in
      // front of it.
      in.skip_value();
      continue;
    }
    if (seen[field]) return false;
    // Marked before the null test, so a null followed by a second value for the same key counts as
    // a repeat as well.
    seen[field] = true;
    const Kind kind = in.next_value();
    if (kind == Kind::null) continue;  // the field keeps its default
    if (!kFeedPostItemTextReaders[field](item, in, kind)) return false;
  }
  // next_member also ends the loop on malformed text, so the end of the members alone does not
  // prove success.
  return !in.failed();
}

// The members of "share", just entered.
bool read_share_text(JsonPullReader& in, FeedPostItem& item) {
  bool seen = false;
  std::string_view key;
  while (in.next_member(key)) {
    if (key != kShareFields[0].key) {
      in.skip_value();
      continue;
    }
    // A null URL is refused too: unlike "data", the document reader reads "share" without skipping
    // nulls, so it is left to decide what null gives.
    if (seen || in.next_value() != Kind::string) return false;
    seen = true;
    item.set_share_url(in.read_string());
  }
  return !in.failed();
}

}  // namespace

// Nothing is logged before the whole text has been read, so that the two
// readers log alike.
bool read_feed_post_item_text(const char* text, size_t size, std::shared_ptr<FeedPostItem>& out) {
  std::string err;
  JsonPullReader in(text, size, err);
  // From here to the end, false means "not in the writer's usual form" rather than "broken", and
  // out is left untouched in every such case.
  if (in.next_value() != Kind::object) return false;
  auto item = std::make_shared<FeedPostItem>();
  bool seen_type = false, seen_data = false, seen_share = false;
  int32_t type_code = 0;
  std::string_view key;
  while (in.next_member(key)) {
    if (key == "type") {
      // A repeated or non-int32_t type is left to the document reader, which has its own rules for
      // both.
      if (seen_type || !int32_of(in, in.next_value(), type_code)) return false;
      seen_type = true;
    } else if (key == "data") {
      // Members are taken in the order of the text, so the data may be read before the type is
      // known; the type is judged after the loop.
      if (seen_data || in.next_value() != Kind::object || !read_data_text(in, *item)) return false;
      seen_data = true;
    } else if (key == "share") {
      if (seen_share || in.next_value() != Kind::object || !read_share_text(in, *item))
        return false;
      seen_share = true;
    } else {
      in.skip_value();
    }
  }
  // finish has to succeed before the item counts, and a post without a type goes to the document
  // reader, which logs the missing tag.
  if (!in.finish() || !seen_type) return false;
  const feed_post_item_type type = item_type_from_wire(type_code);
  // Data met along the way is thrown away with the old item, which gives the same result as
  // parse_feed_post_item: an item with its type alone.
  if (type != feed_post_item_type::POST) {
    // Only a post carries data.
    item = std::make_shared<FeedPostItem>();
    item->set_item_type(type);
  } else {
    if (!seen_data) engine_foundation::log_error("Cannot find tag 'data' in post item json");
    if (!seen_share) engine_foundation::log_error("Cannot find tag 'share' in post item json");
  }
  out = std::move(item);
  return true;
}

// Tries the direct reader first and builds a whole JSON document when that one declines. False
// means the document came out null. True does not promise an item: for the text "[]" the result is
// true with item null, as parse_feed_post_item refuses anything but an object.
bool parse_feed_post_item_text(const char* text, size_t size, std::shared_ptr<FeedPostItem>& item) {
  item = nullptr;
  if (read_feed_post_item_text(text, size, item)) return true;
  std::string err;
  Json value = tidejson::from_text(std::string(text, size), err);
  if (value.get_type() == Json::null_type) return false;
  // Moved in, so that the document can be held by the parser alone and its strings taken instead
  // of copied.
  item = parse_feed_post_item(std::move(value));
  return true;
}

// Writes the form the two readers accept; item must not be null. A marker becomes just {"type":2},
// while a post gets its type, every member of the field table and "share".
Json feed_post_item_to_json(const std::shared_ptr<FeedPostItem>& item) {
  tidejson::JsonMap object;
  object.insert_or_assign("type", Json(item_type_to_wire(item->get_item_type())));
  if (item->get_item_type() != feed_post_item_type::POST) return Json(std::move(object));
  tidejson::JsonMap data;
  for (const auto& field : kFeedPostItemFields)
    data.insert_or_assign(field.key, field.write(*item));
  object.insert_or_assign("data", Json(std::move(data)));
  // Written even when the URL is empty, so that reading the post back does not log a missing
  // "share".
  object.insert_or_assign("share", Json(tidejson::JsonMap{{"url", Json(item->get_share_url())}}));
  return Json(std::move(object));
}

}  // namespace feed
