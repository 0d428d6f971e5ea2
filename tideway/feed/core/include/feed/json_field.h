// JsonField is one entry of a record's field table: a JSON key, the writer
// that turns the record into that key's value and the reader that stores a
// value into the record.
//
// Field tables are constant arrays, complete before the library is loaded
// and never changed; reading and writing a record walks its table in order.
// The readers are plain conversions and never throw for a value of the wrong
// JSON kind (it reads as the accessor's default). A reader may move the
// bytes out of the value it is given when that value is its own
// (Json::exclusive_string); read_fields decides when it is.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "tidejson/json.h"
#include "tidejson/json_map.h"

namespace feed {

template <class Record>
struct JsonField {
  const char* key;
  tidejson::Json (*write)(Record& record);
  void (*read)(Record& record, tidejson::Json& value);
};

// The text of a string value, moved out of it when the value is the
// reader's own, else copied.
inline std::string take_string(tidejson::Json& value) {
  if (std::string* bytes = value.exclusive_string()) return std::move(*bytes);
  return value.as_string();
}

namespace detail {

// The entry of `members` (sorted by key) whose key is `key`, or end.
template <class Map>
auto find_member(Map& members, std::string_view key) {
  auto it = std::lower_bound(
      members.begin(), members.end(), key,
      [](const auto& entry, std::string_view k) { return std::string_view(entry.first) < k; });
  return it != members.end() && std::string_view(it->first) == key ? it : members.end();
}

// A field table's keys in byte order, for one walk beside an object's
// members (which are in that order too).
template <size_t N>
struct SortedKeys {
  std::array<std::string_view, N> keys;
  std::array<unsigned char, N> entry;  // the table entry of each key
  // Entries that share their key with another: none of them may have the
  // value moved out for the others to find empty.
  std::array<bool, N> repeated{};
};

template <class Record, size_t N>
SortedKeys<N> sorted_keys(const JsonField<Record> (&fields)[N]) {
  static_assert(N <= 255, "field table too long");
  SortedKeys<N> sorted;
  for (size_t i = 0; i < N; ++i) sorted.entry[i] = static_cast<unsigned char>(i);
  std::stable_sort(sorted.entry.begin(), sorted.entry.end(), [&](unsigned char a, unsigned char b) {
    return std::string_view(fields[a].key) < std::string_view(fields[b].key);
  });
  for (size_t i = 0; i < N; ++i) sorted.keys[i] = fields[sorted.entry[i]].key;
  for (size_t i = 0; i + 1 < N; ++i) {
    if (sorted.keys[i] == sorted.keys[i + 1])
      sorted.repeated[sorted.entry[i]] = sorted.repeated[sorted.entry[i + 1]] = true;
  }
  return sorted;
}

}  // namespace detail

// Reads `record` from the members of the object `object` with its field
// table (one table per record type): in table order, the reader of each
// entry whose key is present, except for null values when `skip_null`. When
// `object` is the only handle of its value (a document just parsed), the
// readers get its members themselves and may take their bytes; otherwise
// each gets a handle of its own and copies. Anything but an object reads as
// one without members.
template <class Record, size_t N>
void read_fields(const JsonField<Record> (&fields)[N], tidejson::Json& object, Record& record,
                 bool skip_null = false) {
  static const detail::SortedKeys<N> sorted = detail::sorted_keys(fields);
  tidejson::JsonMap* own = object.exclusive_object();
  const tidejson::JsonMap& members = own ? *own : object.as_object();
  // The member of each table entry, found in one walk of both orders.
  std::array<const tidejson::Json*, N> found{};
  auto member = members.begin();
  for (size_t k = 0; k < N && member != members.end();) {
    const std::string& name = member->first;
    // Most keys differ in their first byte (an empty name gives its
    // terminating NUL, below every key of a table).
    const int order =
        name[0] != sorted.keys[k][0]
            ? static_cast<unsigned char>(name[0]) - static_cast<unsigned char>(sorted.keys[k][0])
            : std::string_view(name).compare(sorted.keys[k]);
    if (order < 0) {
      ++member;
    } else {
      if (order == 0) found[sorted.entry[k]] = &member->second;
      ++k;  // the next key may be the same one again
    }
  }
  for (size_t i = 0; i < N; ++i) {
    if (!found[i]) continue;
    if (skip_null && found[i]->get_type() == tidejson::Json::null_type) continue;
    if (own && !sorted.repeated[i]) {
      // A member of the object only we hold.
      fields[i].read(record, const_cast<tidejson::Json&>(*found[i]));
    } else {
      tidejson::Json copy = *found[i];
      fields[i].read(record, copy);
    }
  }
}

}  // namespace feed
