// Construction, reading and comparison of JSON values.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tidejson/json.h"
#include "tidejson/value.h"
#include "compare.h"

namespace tidejson {

// ---- shared values

const JsonConstants& JsonConstants::get() {
  // The first call builds the constants, and the language makes that safe across threads. They are
  // never deleted, so references handed out by the accessors below stay valid even during exit.
  static const JsonConstants* constants = new JsonConstants();
  return *constants;
}

const Json& shared_null() {
  static const Json* null = new Json();
  return *null;
}

// ---- accessor defaults

double JsonValue::as_number() const { return 0; }
int JsonValue::as_int() const { return 0; }
long long JsonValue::as_int64() const { return 0; }
bool JsonValue::as_bool() const { return false; }
// The defaults that return references point at these process-lifetime objects, never at a
// temporary.
const std::string& JsonValue::as_string() const { return JsonConstants::get().empty_string; }
const JsonList& JsonValue::as_array() const { return JsonConstants::get().empty_vector; }
// Indexing a value that is no container gives the shared null, which can be indexed again, so a
// chain such as v["a"][3]["b"] ends in null instead of failing.
const Json& JsonValue::operator[](std::size_t) const { return shared_null(); }
const JsonMap& JsonValue::as_object() const { return JsonConstants::get().empty_map; }
const Json& JsonValue::operator[](const std::string&) const { return shared_null(); }

// ---- number conversions

// Truncates toward zero and saturates at the ends of Int's range; NaN gives 0.
// The bounds are powers of two, exact as doubles.
template <typename Int>
static Int saturating_truncate(double value) {
  // Taken from min because max may not be exact: for long long, 2^63 - 1 would round to 2^63 as a
  // double.
  constexpr double upper = -static_cast<double>(std::numeric_limits<Int>::min());
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= upper) return std::numeric_limits<Int>::max();
  // Strict, as -upper itself fits Int and casts exactly.
  if (value < -upper) return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

// A stored 3e9 gives 2147483647 here, while as_int64 gives 3000000000.
int JsonDouble::as_int() const { return saturating_truncate<int>(m_value); }
long long JsonDouble::as_int64() const { return saturating_truncate<long long>(m_value); }

// Keeps the low 32 bits instead of saturating as JsonDouble does: 4294967297 (2^32 + 1) gives 1.
int JsonInt64::as_int() const {
  return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(m_value)));
}

// ---- container lookups

const Json& JsonArray::operator[](std::size_t i) const {
  // Both branches are lvalues, so the result refers to the stored item without a copy and lasts
  // only as long as that item does.
  return i < m_value.size() ? m_value[i] : shared_null();
}

// An absent key and a key holding null look the same to the caller.
const Json& JsonObject::operator[](const std::string& key) const {
  auto it = m_value.find(key);
  return it == m_value.end() ? shared_null() : it->second;
}

// ---- ordering

// -1, 0 or 1 as a orders before, with or after b; 0 also when neither is
// less (as with NaN), which is how a lexicographic walk treats such a pair.
int compare(const Json& a, const Json& b) {
  Json::Type ta = a.get_type();
  Json::Type tb = b.get_type();
  if (ta != tb) return ta < tb ? -1 : 1;
  // Containers are walked once here. Through the two operator< calls below, each nesting level
  // could walk its children twice, doubling the work per level.
  if (ta == Json::array_type) return compare(a.as_array(), b.as_array());
  if (ta == Json::object_type) return compare(a.as_object(), b.as_object());
  if (a < b) return -1;
  return b < a ? 1 : 0;
}

// The first differing item decides, then the length: [1, 3] orders after [1, 2, 0], but [1, 2]
// before it.
int compare(const JsonList& a, const JsonList& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (int c = compare(a[i], b[i])) return c;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Members are compared pairwise in iteration order, key before value: {"a": 1, "b": 0} orders
// before {"a": 2} because 1 < 2 settles it.
int compare(const JsonMap& a, const JsonMap& b) {
  auto ia = a.begin();
  auto ib = b.begin();
  for (; ia != a.end() && ib != b.end(); ++ia, ++ib) {
    if (int c = ia->first.compare(ib->first)) return c < 0 ? -1 : 1;
    if (int c = compare(ia->second, ib->second)) return c;
  }
  if (ia == a.end() && ib == b.end()) return 0;
  return ia == a.end() ? -1 : 1;
}

// The cast is unchecked: other must hold an array, which Json::operator< ensures by comparing
// types first.
template <>
bool Value<Json::array_type, JsonList>::less(const JsonValue* other) const {
  return compare(m_value, static_cast<const Value*>(other)->m_value) < 0;
}

template <>
bool Value<Json::object_type, JsonMap>::less(const JsonValue* other) const {
  return compare(m_value, static_cast<const Value*>(other)->m_value) < 0;
}

// ---- Json

Json::Json() noexcept : m_ptr(JsonConstants::get().null) {}
Json::Json(std::nullptr_t) noexcept : m_ptr(JsonConstants::get().null) {}
Json::Json(double value) : m_ptr(std::make_shared<JsonDouble>(value)) {}
Json::Json(int value) : m_ptr(std::make_shared<JsonInt>(value)) {}
Json::Json(long value) : m_ptr(std::make_shared<JsonInt64>(value)) {}
Json::Json(long long value) : m_ptr(std::make_shared<JsonInt64>(value)) {}
// Booleans share two prebuilt values, so none is allocated.
Json::Json(bool value) : m_ptr(value ? JsonConstants::get().t : JsonConstants::get().f) {}
Json::Json(const std::string& value) : m_ptr(std::make_shared<JsonString>(value)) {}
Json::Json(std::string&& value) : m_ptr(std::make_shared<JsonString>(std::move(value))) {}
// Needs a non-null, zero-terminated string; the copy stops at the first zero byte.
Json::Json(const char* value) : m_ptr(std::make_shared<JsonString>(std::string(value))) {}
Json::Json(const JsonList& values) : m_ptr(std::make_shared<JsonArray>(values)) {}
Json::Json(JsonList&& values) : m_ptr(std::make_shared<JsonArray>(std::move(values))) {}
Json::Json(const JsonMap& values) : m_ptr(std::make_shared<JsonObject>(values)) {}
Json::Json(JsonMap&& values) : m_ptr(std::make_shared<JsonObject>(std::move(values))) {}

Json::Type Json::get_type() const { return m_ptr->get_type(); }
double Json::as_number() const { return m_ptr->as_number(); }
int Json::as_int() const { return m_ptr->as_int(); }
long long Json::as_int64() const { return m_ptr->as_int64(); }
bool Json::as_bool() const { return m_ptr->as_bool(); }
const std::string& Json::as_string() const { return m_ptr->as_string(); }
const JsonList& Json::as_array() const { return m_ptr->as_array(); }
const JsonMap& Json::as_object() const { return m_ptr->as_object(); }
const Json& Json::operator[](std::size_t i) const { return (*m_ptr)[i]; }
const Json& Json::operator[](const std::string& key) const { return (*m_ptr)[key]; }

// Gives the map for editing in place, or nullptr if it is shared or no object, so that an edit
// can't show through another handle.
JsonMap* Json::exclusive_object() {
  // Nobody else can make a new handle of a value that only this one holds.
  if (m_ptr.use_count() != 1 || m_ptr->get_type() != object_type) return nullptr;
  return &static_cast<Value<object_type, JsonMap>*>(m_ptr.get())->m_value;
}

std::string* Json::exclusive_string() {
  if (m_ptr.use_count() != 1 || m_ptr->get_type() != string_type) return nullptr;
  return &static_cast<Value<string_type, std::string>*>(m_ptr.get())->m_value;
}

bool Json::operator==(const Json& other) const {
  if (m_ptr->get_type() != other.m_ptr->get_type()) return false;
  return m_ptr->equals(other.m_ptr.get());
}

bool Json::operator<(const Json& other) const {
  Type mine = m_ptr->get_type();
  Type theirs = other.m_ptr->get_type();
  // Same type order as in compare(), so the two agree on mixed types.
  if (mine != theirs) return mine < theirs;
  return m_ptr->less(other.m_ptr.get());
}

// Stops at the first mismatch and writes err only then. Keys not listed in types are ignored, and
// a missing key reads as null, so it passes only where null is the type asked for.
bool Json::matches_shape(const shape& types, std::string& err) const {
  if (get_type() != object_type) {
    err = "expected JSON object, got " + to_text();
    return false;
  }
  for (const auto& [key, type] : types) {
    if ((*this)[key].get_type() != type) {
      err = "bad type for " + key + " in " + to_text();
      return false;
    }
  }
  return true;
}

}  // namespace tidejson
