/*
 * Tests the JSON value type: the kind and class each constructor gives, number conversions, reads
 * of the wrong kind, comparison, shape checks and exclusive access. Larger tests run a table of
 * cases, whose what string names the row when an expectation fails. Several tests compare
 * addresses and not contents, because null, the booleans and the defaults for wrong kinds must
 * each be one shared object. One check runs outside the tests, in the destructor of a
 * namespace-scope object, to show that those shared objects can still be read while the program
 * exits.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "json_test_peer.h"
#include "tidejson/json.h"
#include "tidejson/parser.h"
#include "tidejson/value.h"

namespace tidejson {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Pointers other than character strings must not turn into booleans, and
// every width of 64-bit integer has one constructor.
static_assert(!std::is_constructible_v<Json, int*>);
// A pointer converts to bool by a standard conversion, so a plain bool constructor would accept
// this one and make it true.
static_assert(!std::is_constructible_v<Json, const void*>);
static_assert(!std::is_constructible_v<Json, const Json*>);
static_assert(std::is_constructible_v<Json, char*>);
// std::int64_t is long on some platforms and long long on others; testing all three names shows
// that neither type is left out or ambiguous.
static_assert(std::is_constructible_v<Json, std::int64_t>);
static_assert(std::is_constructible_v<Json, long>);
static_assert(std::is_constructible_v<Json, long long>);

TEST(JsonValue, ConstructionGivesKindAndClass) {
  char buffer[] = "abc";
  std::string moved = "moved";
  struct Case {
    const char* what;
    Json value;
    Json::Type type;
    // Tells whether the value is held in the expected class. The type alone cannot: JsonInt,
    // JsonInt64 and JsonDouble all report number_type.
    std::function<bool(const Json&)> holds_class;
  };
  // The class follows the argument's static type and not its size: 7 is held as JsonInt, but 7LL
  // as JsonInt64 although it would fit an int.
  const Case cases[] = {
      {"default", Json(), Json::null_type, holds<JsonNull>},
      {"nullptr", Json(nullptr), Json::null_type, holds<JsonNull>},
      {"double", Json(2.5), Json::number_type, holds<JsonDouble>},
      {"int", Json(7), Json::number_type, holds<JsonInt>},
      {"small long long", Json(7LL), Json::number_type, holds<JsonInt64>},
      {"long", Json(7L), Json::number_type, holds<JsonInt64>},
      {"int64_t", Json(std::int64_t{1} << 40), Json::number_type, holds<JsonInt64>},
      {"int32_t", Json(std::int32_t{-3}), Json::number_type, holds<JsonInt>},
      {"true", Json(true), Json::bool_type, holds<JsonBoolean>},
      {"false", Json(false), Json::bool_type, holds<JsonBoolean>},
      {"const char*", Json("x"), Json::string_type, holds<JsonString>},
      {"char*", Json(buffer), Json::string_type, holds<JsonString>},
      {"moved string", Json(std::move(moved)), Json::string_type, holds<JsonString>},
      {"list", Json(JsonList{1, "a"}), Json::array_type, holds<JsonArray>},
      {"map", Json(JsonMap{{"k", 1}}), Json::object_type, holds<JsonObject>},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.get_type(), c.type) << c.what;
    EXPECT_TRUE(c.holds_class(c.value)) << c.what;
  }
  // The table checks just the kind and class of the char* row; this shows that the characters
  // arrived too.
  EXPECT_EQ(Json(buffer).as_string(), "abc");
}

TEST(JsonValue, NullAndBooleansAreShared) {
  EXPECT_EQ(JsonTestPeer::value(Json()), JsonTestPeer::value(Json(nullptr)));
  EXPECT_EQ(JsonTestPeer::value(Json()), JsonTestPeer::value(shared_null()));
  // The comparisons yield booleans computed apart from the literals, and must still lead to the
  // same shared value.
  EXPECT_EQ(JsonTestPeer::value(Json(true)), JsonTestPeer::value(Json(1 == 1)));
  EXPECT_EQ(JsonTestPeer::value(Json(false)), JsonTestPeer::value(Json(1 == 2)));
  // Numbers are not shared. Two equal ones differ here, which shows that the expectations above
  // test identity and not equality.
  EXPECT_NE(JsonTestPeer::value(Json(1)), JsonTestPeer::value(Json(1)));
}

// Narrowing to int depends on how the number is held. An int64 keeps its low 32 bits, so 2^31
// gives int_min and 2^32 + 5 gives 5. A double is truncated toward zero and clamped to the range,
// so 2147483648.0 gives int_max. Code that changes the class of a number can therefore change what
// as_int returns.
TEST(JsonValue, NumberConversions) {
  constexpr int int_max = std::numeric_limits<int>::max();
  constexpr int int_min = std::numeric_limits<int>::min();
  constexpr long long i64_max = std::numeric_limits<long long>::max();
  constexpr long long i64_min = std::numeric_limits<long long>::min();
  struct Case {
    const char* what;
    Json value;
    double number;
    int as_int;
    long long as_int64;
  };
  // The low 32 bits of the int64 maximum are all ones, hence -1. Its double is rounded up to 2^63,
  // as the literal in the number column is. Kinds other than number give 0 without any parsing,
  // even the string "5".
  const Case cases[] = {
      {"int max", Json(int_max), 2147483647.0, int_max, int_max},
      {"int min", Json(int_min), -2147483648.0, int_min, int_min},
      {"negative int sign-extends", Json(-5), -5.0, -5, -5},
      {"int64 2^31 keeps the low 32 bits", Json(1LL << 31), 2147483648.0, int_min, 1LL << 31},
      {"int64 2^32 + 5", Json((1LL << 32) + 5), 4294967301.0, 5, (1LL << 32) + 5},
      {"int64 max", Json(i64_max), 9223372036854775807.0, -1, i64_max},
      {"double truncates", Json(3.9), 3.9, 3, 3},
      {"negative double truncates", Json(-3.9), -3.9, -3, -3},
      {"double above int", Json(2147483648.0), 2147483648.0, int_max, 2147483648LL},
      {"double at int min", Json(-2147483648.0), -2147483648.0, int_min, -2147483648LL},
      {"double below int", Json(-2147483649.5), -2147483649.5, int_min, -2147483649LL},
      {"double at 2^63", Json(9223372036854775808.0), 9223372036854775808.0, int_max, i64_max},
      {"double at -2^63", Json(-9223372036854775808.0), -9223372036854775808.0, int_min, i64_min},
      {"huge double", Json(1e300), 1e300, int_max, i64_max},
      {"huge negative double", Json(-1e300), -1e300, int_min, i64_min},
      {"infinity", Json(inf), inf, int_max, i64_max},
      {"negative infinity", Json(-inf), -inf, int_min, i64_min},
      {"string", Json("5"), 0, 0, 0},
      {"true", Json(true), 0, 0, 0},
      {"null", Json(), 0, 0, 0},
      {"array", Json(JsonList{1}), 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.as_number(), c.number) << c.what;
    EXPECT_EQ(c.value.as_int(), c.as_int) << c.what;
    EXPECT_EQ(c.value.as_int64(), c.as_int64) << c.what;
  }
  // NaN stays out of the table because it is unequal to itself, so the comparison of as_number
  // would fail there. Both integer conversions give 0 for it.
  Json not_a_number(nan);
  EXPECT_TRUE(std::isnan(not_a_number.as_number()));
  EXPECT_EQ(not_a_number.as_int(), 0);
  EXPECT_EQ(not_a_number.as_int64(), 0);
}

// The accessors return references, so a read of the wrong kind needs something lasting to refer
// to. Comparing addresses shows that each accessor has one such default, whatever kind of value
// was asked.
TEST(JsonValue, WrongKindsGiveTheSharedDefaults) {
  const Json values[] = {Json(),    Json(1),           Json(true),
                         Json("s"), Json(JsonList{1}), Json(JsonMap{{"k", 1}})};
  for (const Json& v : values) {
    if (v.get_type() != Json::bool_type) {
      EXPECT_FALSE(v.as_bool()) << v.to_text();
    }
    if (v.get_type() != Json::string_type) {
      // The Json() on the right is a temporary, but the address stays good because the default
      // string does not belong to it.
      EXPECT_EQ(&v.as_string(), &Json().as_string()) << v.to_text();
      EXPECT_TRUE(v.as_string().empty());
    }
    if (v.get_type() != Json::array_type) {
      EXPECT_EQ(&v.as_array(), &Json(2).as_array()) << v.to_text();
      EXPECT_TRUE(v.as_array().empty());
    }
    if (v.get_type() != Json::object_type) {
      EXPECT_EQ(&v.as_object(), &Json(2).as_object()) << v.to_text();
      EXPECT_TRUE(v.as_object().empty());
    }
  }
  // The loop passes over booleans in its as_bool check, so their own answers are tested here.
  EXPECT_TRUE(Json(true).as_bool());
  EXPECT_FALSE(Json(false).as_bool());
}

TEST(JsonValue, FailedLookupsGiveTheSharedNull) {
  Json list(JsonList{10, 20});
  Json object(JsonMap{{"a", 1}});
  EXPECT_EQ(list[1].as_int(), 20);
  EXPECT_EQ(object["a"].as_int(), 1);
  // The largest std::size_t is tried because a bounds check that added one to it would wrap to 0
  // and let it through. The object with the key "0" shows that an index is not turned into a key.
  // Several entries look into temporaries that are gone after this statement; the pointers stay
  // usable because a miss refers to the shared null and not into the value.
  const Json* misses[] = {&list[2],     &list[static_cast<std::size_t>(-1)],
                          &object[0],   &object["b"],
                          &list["a"],   &Json("abc")[0],
                          &Json()["a"], &Json(JsonMap{{"0", 1}})[0]};
  for (const Json* miss : misses) EXPECT_EQ(miss, &shared_null());
  EXPECT_EQ(shared_null().get_type(), Json::null_type);
}

TEST(JsonValue, EqualityAndOrdering) {
  // Numbers are compared as doubles, and 2^53 + 1 has no double of its own: it rounds to 2^53, so
  // the row with this pair expects equality.
  const long long two_53 = 1LL << 53;
  // Equality and both directions of less are stated separately because NaN makes all three false,
  // so none can be worked out from the others.
  struct Case {
    const char* what;
    Json a, b;
    bool equal, a_less, b_less;
  };
  // The kind decides before the contents: null, number, boolean, string, array, object. That is
  // why "z" is less than an empty array and [9] less than an empty object. Strings compare by
  // unsigned bytes: 0x80 comes after "a" (0x61), though it would be negative as a signed char.
  const Case cases[] = {
      {"int and double", Json(1), Json(1.0), true, false, false},
      {"int and int64", Json(1), Json(1LL), true, false, false},
      {"int64 beyond double precision", Json(two_53), Json(two_53 + 1), true, false, false},
      {"numbers by value", Json(1), Json(1.5), false, true, false},
      {"negative int64 and double", Json(-(1LL << 40)), Json(-1.0), false, true, false},
      {"NaN equals nothing", Json(nan), Json(nan), false, false, false},
      {"default and nullptr", Json(), Json(nullptr), true, false, false},
      {"null before number", Json(), Json(0), false, true, false},
      {"number before boolean", Json(1), Json(true), false, true, false},
      {"boolean before string", Json(true), Json(""), false, true, false},
      {"string before array", Json("z"), Json(JsonList{}), false, true, false},
      {"array before object", Json(JsonList{9}), Json(JsonMap{}), false, true, false},
      {"false before true", Json(false), Json(true), false, true, false},
      {"strings by unsigned bytes", Json("a"), Json("\x80"), false, true, false},
      {"shorter string first", Json("ab"), Json("abc"), false, true, false},
      {"embedded NUL counts", Json(std::string("a\0b", 3)), Json(std::string("a\0c", 3)), false,
       true, false},
      {"equal arrays", Json(JsonList{1, "x"}), Json(JsonList{1.0, "x"}), true, false, false},
      {"array prefix is less", Json(JsonList{1}), Json(JsonList{1, 0}), false, true, false},
      {"array first difference", Json(JsonList{1, 9}), Json(JsonList{2}), false, true, false},
      {"equal objects", Json(JsonMap{{"a", 1}, {"b", Json()}}),
       Json(JsonMap{{"b", nullptr}, {"a", 1.0}}), true, false, false},
      {"object key decides", Json(JsonMap{{"a", 9}}), Json(JsonMap{{"b", 0}}), false, true, false},
      {"object value decides", Json(JsonMap{{"a", 1}}), Json(JsonMap{{"a", 2}}), false, true,
       false},
      {"object prefix is less", Json(JsonMap{{"a", 1}}), Json(JsonMap{{"a", 1}, {"b", 0}}), false,
       true, false},
      {"objects differ in key only", Json(JsonMap{{"a", 1}}), Json(JsonMap{{"A", 1}}), false, false,
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    // This must be the exact negation of ==, for NaN as well: a NaN is != to a NaN.
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    EXPECT_EQ(c.a < c.b, c.a_less) << c.what;
    EXPECT_EQ(c.b < c.a, c.b_less) << c.what;
  }
}

TEST(JsonValue, MatchesShape) {
  Json object(JsonMap{{"id", 1}, {"name", "x"}});
  std::string err = "untouched";
  EXPECT_TRUE(object.matches_shape({{"id", Json::number_type}, {"name", Json::string_type}}, err));
  // A member that is not there counts as null, so asking for null_type also accepts its absence.
  EXPECT_TRUE(object.matches_shape({{"missing", Json::null_type}}, err));
  // Members that the shape does not name are allowed; an empty shape accepts any object.
  EXPECT_TRUE(object.matches_shape({}, err));
  EXPECT_EQ(err, "untouched");

  EXPECT_FALSE(object.matches_shape({{"id", Json::number_type}, {"name", Json::number_type}}, err));
  EXPECT_EQ(err, "bad type for name in {\"id\": 1, \"name\": \"x\"}");
  EXPECT_FALSE(object.matches_shape({{"missing", Json::string_type}}, err));
  EXPECT_EQ(err, "bad type for missing in {\"id\": 1, \"name\": \"x\"}");

  // The kind of the value itself is checked even when the shape names no members.
  EXPECT_FALSE(Json(JsonList{1, "a"}).matches_shape({}, err));
  EXPECT_EQ(err, "expected JSON object, got [1, \"a\"]");
  EXPECT_FALSE(Json().matches_shape({{"id", Json::null_type}}, err));
  EXPECT_EQ(err, "expected JSON object, got null");
}

// Constructed before any JSON value exists, so destroyed after the shared
// values would be if they were ordinary statics: reading them at exit must
// still work.
struct ReadsJsonAtExit {
  ~ReadsJsonAtExit() {
    Json list(JsonList{1});
    // Each term reads a different shared object: the null, the result of a failed lookup, the
    // empty string, list and map, and the booleans.
    bool good = Json() == Json(nullptr) && &list[5] == &shared_null() &&
                Json(1).as_string().empty() && Json(1).as_array().empty() &&
                Json(1).as_object().empty() && Json(true).as_bool() &&
                Json(JsonMap{{"a", false}}).to_text() == "{\"a\": false}";
    // The tests have finished by now, so a failed expectation could no longer change the result;
    // aborting makes the process end abnormally.
    if (!good) std::abort();
  }
} reads_json_at_exit;

TEST(JsonValue, SharedValuesOutliveStaticDestruction) {
  // The check runs in ReadsJsonAtExit's destructor; this only makes sure the
  // shared values have been built during the run.
  EXPECT_EQ(Json(), shared_null());
}

}  // namespace
}  // namespace tidejson

namespace tidejson {
namespace {

// Ordering nested values visits each level once: a deep pair of documents
// compares at once instead of asking both ways at every level.
TEST(JsonValue, OrdersDeepNestingQuickly) {
  // The pairs differ only at the bottom: a and b in a number, c and d in an extra member. Each
  // comparison has to go down through all the wrapping before it is decided. Asking both a < b and
  // b < a at every level would double the work each time, about 2^200 steps for 200 levels.
  Json a(JsonList{1});
  Json b(JsonList{2});
  Json c(JsonMap{{"k", 1}});
  Json d(JsonMap{{"k", 1}, {"l", 0}});
  for (int depth = 0; depth < 200; ++depth) {
    a = Json(JsonList{a});
    b = Json(JsonList{b});
    c = Json(JsonMap{{"k", c}});
    d = Json(JsonMap{{"k", d}});
  }
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  // A value compared with itself has no difference to stop at, so this is the case where the
  // second question would be asked at each level.
  EXPECT_FALSE(a < a);
  EXPECT_TRUE(c < d);
  EXPECT_FALSE(d < c);
  // The maps have their own ordering, which must handle the same depth when called directly.
  EXPECT_FALSE(c.as_object() < c.as_object());
  EXPECT_TRUE(c.as_object() < d.as_object());
}

}  // namespace
}  // namespace tidejson

namespace tidejson {
namespace {

// exclusive_object and exclusive_string give a pointer into the value only while a single handle
// holds it. With a second handle they return null, since taking the contents apart would change
// what the other handle sees.
TEST(JsonValue, OnlyTheOneHandleOfAValueMayTakeItApart) {
  std::string err;
  Json doc = from_text(R"({"a": "a long string beyond the short form", "n": 1})", err);
  Json shared = doc;
  EXPECT_EQ(shared.exclusive_object(), nullptr);  // two handles
  // Assigning a new value drops the second handle, which makes doc the only one again.
  shared = Json();
  JsonMap* members = doc.exclusive_object();
  ASSERT_NE(members, nullptr);
  Json& a = members->find("a")->second;
  std::string* bytes = a.exclusive_string();
  ASSERT_NE(bytes, nullptr);
  // The move leaves the string inside doc valid but with unspecified contents, so the test does
  // not read "a" again. The member "n" must be unaffected.
  const std::string taken = std::move(*bytes);
  EXPECT_EQ(taken, "a long string beyond the short form");
  EXPECT_EQ(members->find("n")->second.exclusive_string(), nullptr);  // no string
  EXPECT_EQ(doc["n"], Json(1));
  // The constants and the kinds that are neither object nor string.
  for (Json other : {Json(), Json(true), Json(2), Json(JsonList{Json("x")})}) {
    EXPECT_EQ(other.exclusive_object(), nullptr);
    EXPECT_EQ(other.exclusive_string(), nullptr);
  }
  Json text("short");
  ASSERT_NE(text.exclusive_string(), nullptr);
  // The copy exists just to be a second handle; short strings follow the same rule as long ones.
  Json copy = text;
  EXPECT_EQ(text.exclusive_string(), nullptr);
}

}  // namespace
}  // namespace tidejson
