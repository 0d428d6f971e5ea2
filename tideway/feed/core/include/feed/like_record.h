// feed::LikeRecord is the user's like or unlike of one post or ad, kept on
// the device: the id of what was liked, whether it is liked, and when the
// record was made (wall-clock milliseconds since the Unix epoch).
//
// A plain record held by shared pointer; it is never changed after it is
// put into a likes store, so any thread may read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "feed/json_field.h"
#include "tidejson/json.h"

namespace feed {

struct LikeRecord {
  std::string id;
  bool liked = false;
  int64_t timestamp = 0;
};

// The record's field table: "id" (a JSON string), "isLiked" (1 or 0, read
// as liked when not 0) and "timestamp" (a 64-bit integer), in this order.
extern const JsonField<LikeRecord> kLikeRecordFields[3];

// The record's object, written with the field table.
tidejson::Json like_record_to_json(LikeRecord& record);

// A record from a piece of a like file that parsed as JSON: the value must
// be a JSON string (else "invalid like record json" is logged) whose text is
// a JSON object (else "invalid json structure"); empty on either error.
// Members missing from the object keep the defaults (empty id, not liked,
// timestamp 0).
std::shared_ptr<LikeRecord> parse_like_record(const tidejson::Json& value);

}  // namespace feed
