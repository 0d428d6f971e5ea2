// The value classes behind tidejson::Json. A JsonValue never changes after
// construction; the accessors of the base give the defaults (0, false, the
// shared empty string, list and map, the shared null) and each class
// overrides those of its own kind.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "tidejson/json.h"

namespace tidejson {

class JsonValue {
 public:
  virtual Json::Type get_type() const = 0;
  // Same-kind equality and ordering: the caller has made sure that both
  // values have the same kind.
  virtual bool equals(const JsonValue* other) const = 0;
  virtual bool less(const JsonValue* other) const = 0;
  // Appends the serialised text to out.
  virtual void write_to(std::string& out) const = 0;
  virtual double as_number() const;
  virtual int as_int() const;
  virtual long long as_int64() const;
  virtual bool as_bool() const;
  virtual const std::string& as_string() const;
  virtual const JsonList& as_array() const;
  virtual const Json& operator[](std::size_t i) const;
  virtual const JsonMap& as_object() const;
  virtual const Json& operator[](const std::string& key) const;
  virtual ~JsonValue() = default;

 protected:
  // Which of the eight classes a value is, so that the writer can walk a
  // document without a virtual call per value.
  enum class Class : unsigned char {
    null_value,
    double_value,
    int_value,
    int64_value,
    bool_value,
    string_value,
    array_value,
    object_value,
  };
  explicit JsonValue(Class value_class) noexcept : m_class(value_class) {}

 private:
  friend class JsonWriter;
  const Class m_class;
};

// Writes the text of value to the end of out (writer.cpp).
void write_value(const JsonValue& value, std::string& out);

// A value of kind `tag` holding one T.
template <Json::Type tag, typename T>
class Value : public JsonValue {
 protected:
  explicit Value(const T& value) : JsonValue(value_class()), m_value(value) {}
  explicit Value(T&& value) : JsonValue(value_class()), m_value(std::move(value)) {}

  static constexpr Class value_class() {
    if constexpr (tag == Json::null_type) return Class::null_value;
    if constexpr (tag == Json::bool_type) return Class::bool_value;
    if constexpr (tag == Json::string_type) return Class::string_value;
    if constexpr (tag == Json::array_type) return Class::array_value;
    if constexpr (tag == Json::object_type) return Class::object_value;
    if constexpr (std::is_same_v<T, double>) return Class::double_value;
    if constexpr (std::is_same_v<T, int>) return Class::int_value;
    return Class::int64_value;
  }

  Json::Type get_type() const override { return tag; }
  bool equals(const JsonValue* other) const override {
    return m_value == static_cast<const Value*>(other)->m_value;
  }
  bool less(const JsonValue* other) const override {
    return m_value < static_cast<const Value*>(other)->m_value;
  }
  void write_to(std::string& out) const override { write_value(*this, out); }

  friend class JsonWriter;
  // Changed only through Json::exclusive_object and exclusive_string, by
  // the one holder of the value.
  friend class Json;
  T m_value;
};

// Null holds nothing to order by.
template <>
inline bool Value<Json::null_type, std::nullptr_t>::less(const JsonValue*) const {
  return false;
}

// Arrays and objects order through a three-way comparison (value.cpp) that
// visits each pair of items once; the plain lexicographic less-than asks
// both ways at every level and so takes time exponential in the depth.
template <>
bool Value<Json::array_type, JsonList>::less(const JsonValue* other) const;
template <>
bool Value<Json::object_type, JsonMap>::less(const JsonValue* other) const;

class JsonNull final : public Value<Json::null_type, std::nullptr_t> {
 public:
  JsonNull() : Value(nullptr) {}

 private:
  bool equals(const JsonValue*) const override { return true; }
  bool less(const JsonValue*) const override { return false; }
};

class JsonDouble final : public Value<Json::number_type, double> {
 public:
  explicit JsonDouble(double value) : Value(value) {}

 private:
  double as_number() const override { return m_value; }
  int as_int() const override;
  long long as_int64() const override;
  bool equals(const JsonValue* other) const override { return m_value == other->as_number(); }
  bool less(const JsonValue* other) const override { return m_value < other->as_number(); }
};

class JsonInt final : public Value<Json::number_type, int> {
 public:
  explicit JsonInt(int value) : Value(value) {}

 private:
  double as_number() const override { return m_value; }
  int as_int() const override { return m_value; }
  long long as_int64() const override { return m_value; }
  bool equals(const JsonValue* other) const override { return m_value == other->as_number(); }
  bool less(const JsonValue* other) const override { return m_value < other->as_number(); }
};

class JsonInt64 final : public Value<Json::number_type, long long> {
 public:
  explicit JsonInt64(long long value) : Value(value) {}

 private:
  double as_number() const override { return static_cast<double>(m_value); }
  int as_int() const override;
  long long as_int64() const override { return m_value; }
  bool equals(const JsonValue* other) const override {
    return static_cast<double>(m_value) == other->as_number();
  }
  bool less(const JsonValue* other) const override {
    return static_cast<double>(m_value) < other->as_number();
  }
};

class JsonBoolean final : public Value<Json::bool_type, bool> {
 public:
  explicit JsonBoolean(bool value) : Value(value) {}

 private:
  bool as_bool() const override { return m_value; }
};

class JsonString final : public Value<Json::string_type, std::string> {
 public:
  explicit JsonString(const std::string& value) : Value(value) {}
  explicit JsonString(std::string&& value) : Value(std::move(value)) {}

 private:
  const std::string& as_string() const override { return m_value; }
};

class JsonArray final : public Value<Json::array_type, JsonList> {
 public:
  explicit JsonArray(const JsonList& value) : Value(value) {}
  explicit JsonArray(JsonList&& value) : Value(std::move(value)) {}

 private:
  const JsonList& as_array() const override { return m_value; }
  const Json& operator[](std::size_t i) const override;
};

class JsonObject final : public Value<Json::object_type, JsonMap> {
 public:
  explicit JsonObject(const JsonMap& value) : Value(value) {}
  explicit JsonObject(JsonMap&& value) : Value(std::move(value)) {}

 private:
  const JsonMap& as_object() const override { return m_value; }
  const Json& operator[](const std::string& key) const override;
};

// The process-wide shared values, built once on first use (thread-safe) and
// never destroyed, so that threads still running at exit may read them.
struct JsonConstants {
  const std::shared_ptr<JsonValue> null = std::make_shared<JsonNull>();
  const std::shared_ptr<JsonValue> t = std::make_shared<JsonBoolean>(true);
  const std::shared_ptr<JsonValue> f = std::make_shared<JsonBoolean>(false);
  const std::string empty_string{};
  const JsonList empty_vector{};
  const JsonMap empty_map{};

  static const JsonConstants& get();
};

// The null to which failed index and key lookups return a reference; built
// on first use, never destroyed.
const Json& shared_null();

}  // namespace tidejson
