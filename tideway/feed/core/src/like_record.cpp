// The like record's field table and its conversions.
#include "feed/like_record.h"

#include "engine_foundation/log.h"
#include "tidejson/json_map.h"
#include "tidejson/parser.h"

namespace feed {

const JsonField<LikeRecord> kLikeRecordFields[3] = {
    {"id", [](LikeRecord& r) { return tidejson::Json(r.id); },
     [](LikeRecord& r, tidejson::Json& v) { r.id = take_string(v); }},
    {"isLiked", [](LikeRecord& r) { return tidejson::Json(r.liked ? 1 : 0); },
     [](LikeRecord& r, tidejson::Json& v) { r.liked = v.as_int() != 0; }},
    {"timestamp", [](LikeRecord& r) { return tidejson::Json(static_cast<long long>(r.timestamp)); },
     [](LikeRecord& r, tidejson::Json& v) { r.timestamp = v.as_int64(); }},
};

tidejson::Json like_record_to_json(LikeRecord& record) {
  tidejson::JsonMap object;
  for (const auto& field : kLikeRecordFields)
    object.insert_or_assign(field.key, field.write(record));
  return tidejson::Json(std::move(object));
}

std::shared_ptr<LikeRecord> parse_like_record(const tidejson::Json& value) {
  if (value.get_type() != tidejson::Json::string_type) {
    engine_foundation::log_error("invalid like record json");
    return nullptr;
  }
  std::string err;
  tidejson::Json object = tidejson::from_text(value.as_string(), err);
  if (object.get_type() != tidejson::Json::object_type) {
    engine_foundation::log_error("invalid json structure");
    return nullptr;
  }
  auto record = std::make_shared<LikeRecord>();
  read_fields(kLikeRecordFields, object, *record);
  return record;
}

}  // namespace feed
