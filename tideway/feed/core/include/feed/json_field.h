// JsonField is one entry of a record's field table: a JSON key, the writer
// that turns the record into that key's value and the reader that stores a
// value into the record.
//
// Field tables are constant arrays, complete before the library is loaded
// and never changed; reading and writing a record walks its table in order.
// The readers are plain conversions and never throw for a value of the wrong
// JSON kind (it reads as the accessor's default).
#pragma once

#include "tidejson/json.h"

namespace feed {

template <class Record>
struct JsonField {
  const char* key;
  tidejson::Json (*write)(Record& record);
  void (*read)(Record& record, const tidejson::Json& value);
};

}  // namespace feed
