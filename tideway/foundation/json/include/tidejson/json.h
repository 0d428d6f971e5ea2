// A tidejson::Json is a cheap, copyable handle to an immutable JSON value:
// null, a number (held as a 32-bit int, a 64-bit int or a double, each
// written back in its own form), a boolean, a byte string, an array or an
// object whose members are ordered by the bytes of their keys.
//
// Thread rules: values never change after construction and their reference
// counts are atomic, so any thread may create, copy, read, compare and write
// values at the same time as others. A single Json variable is not guarded
// against concurrent assignment.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tidejson {

class Json;
class JsonValue;
// Object members, one per key, ordered by byte-wise comparison of the keys
// (tidejson/json_map.h).
class JsonMap;

// Array items in document order.
using JsonList = std::vector<Json>;

class Json final {
 public:
  // The kinds of value. The numbers order values of different kinds.
  enum Type {
    null_type = 0,
    number_type = 1,
    bool_type = 2,
    string_type = 3,
    array_type = 4,
    object_type = 5,
  };

  // Null and the booleans are shared process-wide values; every other
  // constructor makes a new value.
  Json() noexcept;
  Json(std::nullptr_t) noexcept;
  Json(double value);
  Json(int value);
  // A 64-bit value whatever the magnitude. `long` is here so that int64_t
  // picks a 64-bit value both where it is `long` and where it is `long long`.
  Json(long value);
  Json(long long value);
  Json(bool value);
  Json(const std::string& value);
  Json(std::string&& value);
  Json(const char* value);
  Json(const JsonList& values);
  Json(JsonList&& values);
  Json(const JsonMap& values);
  Json(JsonMap&& values);
  // Any other pointer would silently become a bool.
  template <typename T, typename = std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>>
  Json(T*) = delete;

  Type get_type() const;

  // Numbers as a double; other kinds give 0.
  double as_number() const;
  // Numbers as an int: a double is truncated toward zero and saturates at the
  // ends of the range (NaN gives 0); a 64-bit value gives its low 32 bits.
  // Other kinds give 0.
  int as_int() const;
  // Numbers as a 64-bit int: a double is truncated toward zero and saturates
  // at the ends of the range (NaN gives 0). Other kinds give 0.
  long long as_int64() const;
  // The flag of a boolean; other kinds give false.
  bool as_bool() const;
  // The bytes of a string; other kinds give a shared empty string.
  const std::string& as_string() const;
  // The items of an array; other kinds give a shared empty list.
  const JsonList& as_array() const;
  // The members of an object; other kinds give a shared empty map.
  const JsonMap& as_object() const;

  // Item i of an array; past the end, or on another kind, a shared null.
  const Json& operator[](std::size_t i) const;
  // The member named key of an object; when missing, or on another kind, a
  // shared null.
  const Json& operator[](const std::string& key) const;

  // Appends the text of the value to out: no whitespace beyond ", " between
  // items and ": " after keys, members in key order, NaN and infinities as
  // null, doubles with 17 significant digits. Independent of the C locale.
  void write_to(std::string& out) const;
  // The text of the value as a new string (as write_to).
  std::string to_text() const;

  // Values of different kinds are unequal. Numbers compare as doubles, so an
  // int 1 equals the double 1.0.
  bool operator==(const Json& other) const;
  bool operator!=(const Json& other) const { return !(*this == other); }
  // Different kinds order by Type; within a kind, by value (strings by
  // bytes, arrays and objects lexicographically).
  bool operator<(const Json& other) const;

  // For a reader that turns a document only it holds into records of its
  // own, moving strings instead of copying them. When this handle is the
  // one handle of an object (a string), the members (the bytes) that the
  // caller may change or move out of; nullptr for any other kind, or when
  // another handle shares the value (read it as usual then). A document is
  // the caller's alone when it has just parsed it and copied no handle of
  // it; a value taken apart like this should not be read as JSON again.
  JsonMap* exclusive_object();
  std::string* exclusive_string();

  // Pairs of member name and wanted kind.
  using shape = std::vector<std::pair<std::string, Type>>;
  // True when this is an object whose member for each key has the wanted
  // kind (a missing member counts as null). Otherwise sets err to
  // "expected JSON object, got <text>" or "bad type for <key> in <text>" and
  // returns false. err is left alone on success.
  bool matches_shape(const shape& types, std::string& err) const;

 private:
  // The parser makes its values in its own memory (see value_arena.h).
  explicit Json(std::shared_ptr<JsonValue> value) noexcept : m_ptr(std::move(value)) {}
  friend class JsonReader;
  // The writer walks documents through the handles directly.
  friend class JsonWriter;
  // Lets tests see which value class a handle holds.
  friend struct JsonTestPeer;

  std::shared_ptr<JsonValue> m_ptr;
};

}  // namespace tidejson

#include "tidejson/json_map.h"
