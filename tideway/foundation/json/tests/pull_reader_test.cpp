/*
 * Tests pull reading in two ways: by stepping a reader through small texts by hand, and by
 * building whole documents with pull_document and holding them against from_text's. The
 * hand-driven tests show the order of calls: next_member or next_item moves to an entry,
 * next_value gives its kind, and the read call for that kind takes the value. finish ends the read
 * and tells whether the text was accepted. The err string given to the constructor receives the
 * message of a failure, so the tests look at it after the calls.
 */
#include "tidejson/pull_reader.h"

#include <cmath>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "pull_document.h"
#include "tidejson/json.h"
#include "tidejson/json_map.h"
#include "tidejson/parser.h"

namespace tidejson {
namespace {

using Kind = JsonPullReader::Kind;

// An empty inner leaves the innermost array empty: depth 2 gives [[1]] for "1" and [[]] for "".
std::string nested_arrays(int depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonPullReader, WalksADocumentValueByValue) {
  const std::string text =
      "{\"s\": \"a\\n\\u00e9\", \"k\\u0065y\": [1, -2147483649, 2.5, 1e999, true, false, null], "
      "\"o\": {}, \"z\": 99999999999999999999}";
  std::string err;
  JsonPullReader in(text.data(), text.size(), err);
  std::string_view key;
  ASSERT_EQ(in.next_value(), Kind::object);

  ASSERT_TRUE(in.next_member(key));
  EXPECT_EQ(key, "s");
  ASSERT_EQ(in.next_value(), Kind::string);
  EXPECT_EQ(in.read_string(), "a\n\xc3\xa9");

  ASSERT_TRUE(in.next_member(key));
  EXPECT_EQ(key, "key");  // decoded
  ASSERT_EQ(in.next_value(), Kind::array);
  struct Number {
    JsonNumber::Form form;
    long long integer;
    double real;
  };
  // -2147483649 is one below the smallest 32-bit int, so it needs the int64 form. 1e999 is beyond
  // the range of doubles and reads as infinity instead of failing.
  const Number numbers[] = {
      {JsonNumber::int32, 1, 0},
      {JsonNumber::int64, -2147483649LL, 0},
      {JsonNumber::real, 0, 2.5},
      {JsonNumber::real, 0, HUGE_VAL},
  };
  for (const Number& want : numbers) {
    ASSERT_TRUE(in.next_item());
    ASSERT_EQ(in.next_value(), Kind::number);
    const JsonNumber got = in.read_number();
    EXPECT_EQ(got.form, want.form);
    // Just the field that the form selects is compared; the zero in the other column is filler.
    if (want.form == JsonNumber::real) {
      EXPECT_EQ(got.real_value, want.real);
    } else {
      EXPECT_EQ(got.integer, want.integer);
    }
  }
  for (bool flag : {true, false}) {
    ASSERT_TRUE(in.next_item());
    ASSERT_EQ(in.next_value(), Kind::boolean);
    EXPECT_EQ(in.boolean(), flag);
  }
  ASSERT_TRUE(in.next_item());
  EXPECT_EQ(in.next_value(), Kind::null);
  // The false at the closing bracket also leaves the array, so the next_member that follows goes
  // on with the outer object.
  EXPECT_FALSE(in.next_item());

  // An empty container, then one skipped whole.
  ASSERT_TRUE(in.next_member(key));
  ASSERT_EQ(in.next_value(), Kind::object);
  // This false belongs to the empty inner object; the same call made again answers for the outer
  // one.
  EXPECT_FALSE(in.next_member(key));
  ASSERT_TRUE(in.next_member(key));
  EXPECT_EQ(key, "z");
  ASSERT_EQ(in.next_value(), Kind::number);
  EXPECT_EQ(in.read_number().form, JsonNumber::real);  // 20 digits
  EXPECT_FALSE(in.next_member(key));
  EXPECT_TRUE(in.finish());
  EXPECT_EQ(err, "");
}

// Whatever the text, reading it value by value accepts what from_text
// accepts, with the same first message, and gives the same values.
TEST(JsonPullReader, AgreesWithFromTextOnOddInput) {
  struct Case {
    std::string text;
    JsonSyntax syntax;
  };
  const JsonSyntax strict = JsonSyntax::strict;
  const JsonSyntax comments = JsonSyntax::with_comments;
  // No row says whether its text is accepted: from_text's answer is the expectation, so a new row
  // needs the text and syntax alone.
  const Case cases[] = {
      // Documents.
      {" \t\r\n[1,\"a\" , [true],{}]\n", strict},
      {"{\"b\":null,\"a\":[1,2.5,\"x\"],\"a\":3}", strict},
      {"{\"\":1,\"\\u0000\":2}", strict},
      {"\"\\ud83d\\ude00\\ude00\\ud83d\"", strict},
      {"-0.0e-2", strict},
      {"// lead\n[1, /* in */ 2 // tail\n]\n", comments},
      {"{/*a*/\"k\"/*b*/:/*c*/1/*d*/}", comments},
      // Failures of every kind, at the top and inside containers.
      {"", strict},
      {"[", strict},
      {"[1,", strict},
      {"{\"a\":", strict},
      {"{\"a\"", strict},
      {"{", strict},
      {"{,}", strict},
      {"[,1]", strict},
      {"[1,]", strict},
      {"[1 2]", strict},
      {"{1:2}", strict},
      {"{\"a\":1,}", strict},
      {"{\"a\" 1}", strict},
      {"{\"a\":1 \"b\":2}", strict},
      {"{\"a\\q\":1}", strict},
      {"{\"a\\u12\":1}", strict},
      {"1 2", strict},
      {std::string("1\0", 2), strict},
      {"[fals]", strict},
      {"nul1", strict},
      {"-01", strict},
      {"1.e5", strict},
      {"[-]", strict},
      {"\"a\tb\"", strict},
      {"\"\\x\"", strict},
      {"\"\\u12g4\"", strict},
      {"[\"\\x\" 1", strict},
      {"[1, /* in */ 2]", strict},
      {"1 /* never closed", comments},
      {"/x 1", comments},
      {"[1 //", comments},
      // Nesting at and beyond the limit.
      {nested_arrays(200, "1"), strict},
      {nested_arrays(201, "1"), strict},
      {nested_arrays(201, ""), strict},
      {nested_arrays(202, ""), strict},
      {nested_arrays(199, "{\"a\": 1}"), strict},
      {nested_arrays(200, "{\"a\": 1}"), strict},
      {nested_arrays(200, "{\"a\": []}"), strict},
      {std::string(100000, '['), strict},
  };
  for (const Case& c : cases) {
    std::string want_err;
    const Json want = from_text(c.text, want_err, c.syntax);
    std::string err;
    const Json got = pull_document(c.text, err, c.syntax);
    EXPECT_EQ(err, want_err) << c.text.substr(0, 80);
    // Texts are compared because they also show a lost sign: -0.0 is written as -0, although it
    // equals 0 as a number.
    EXPECT_EQ(got.to_text(), want.to_text()) << c.text.substr(0, 80);
  }
}

TEST(JsonPullReader, StaysFailedAfterTheFirstFailure) {
  const std::string text = "[\"\\x\", {\"a\": 1}]";
  std::string err = "earlier";
  JsonPullReader in(text.data(), text.size(), err);
  ASSERT_EQ(in.next_value(), Kind::array);
  ASSERT_TRUE(in.next_item());
  ASSERT_EQ(in.next_value(), Kind::string);
  // The kind was known from the opening quote; the bad escape is met when the contents are read.
  in.read_string();
  EXPECT_TRUE(in.failed());
  EXPECT_EQ(err, "invalid escape character 'x' (120)");
  std::string_view key;
  // The rest of the text is well formed, yet each call from here on gives its empty answer and
  // leaves the first message in place.
  EXPECT_FALSE(in.next_item());
  EXPECT_EQ(in.next_value(), Kind::none);
  EXPECT_FALSE(in.next_member(key));
  EXPECT_EQ(in.read_string(), "");
  EXPECT_FALSE(in.finish());
  EXPECT_EQ(err, "invalid escape character 'x' (120)");
}

TEST(JsonPullReader, LeavesErrAloneAndReadsOnlyItsBytes) {
  // The bytes after the given size are not part of the text.
  const std::string text = "{\"a\": [1]}, trailing";
  std::string err = "earlier";
  // Ten bytes end just after the outer closing brace, so the comma and the word behind it must not
  // count as trailing input.
  JsonPullReader in(text.data(), 10, err);
  in.skip_value();
  EXPECT_TRUE(in.finish());
  // Success does not clear err, so a caller has to go by finish and not by an empty message.
  EXPECT_EQ(err, "earlier");
  // Nine bytes cut off the closing brace.
  JsonPullReader cut(text.data(), 9, err);
  cut.skip_value();
  EXPECT_FALSE(cut.finish());
  EXPECT_EQ(err, "unexpected end of input");
}

}  // namespace
}  // namespace tidejson
