/*
 * Feeds texts to from_text and from_text_many and checks the written-back text, the value class or
 * the exact error message. Many tests are tables of rows run through parse(), which clears err
 * before each call, so that an empty err means this call succeeded. A failed from_text also has to
 * hand back a null Json. The last tests cover member order, handles that outlive their document,
 * and parsing and releasing on several threads, where a wrong value aborts the whole program.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "json_test_peer.h"
#include "tidejson/json.h"
#include "tidejson/parser.h"
#include "tidejson/value.h"

namespace tidejson {
namespace {

// from_text does not touch err on success, so without the clear a message from an earlier failing
// call would still be there when the same string is used again.
Json parse(const std::string& text, std::string& err, JsonSyntax syntax = JsonSyntax::strict) {
  err.clear();
  return from_text(text, err, syntax);
}

// nested_arrays(2, "1") gives "[[1]]". With an empty inner the innermost array is empty, which
// matters at the nesting limit.
std::string nested_arrays(int depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonParser, ReadsDocuments) {
  struct Case {
    std::string text;
    std::string written;
  };
  // The second column is the writer's form: a space after each comma and colon, keys in byte
  // order, and the last value of a repeated key. "-0" is read as an integer and loses its sign,
  // while "-0.0" stays a double and is written "-0". 1e999 overflows to infinity, which JSON
  // cannot express, so it is written as null.
  const Case cases[] = {
      {"null", "null"},
      {" \t\r\ntrue\n", "true"},
      {"false", "false"},
      {"\"\"", "\"\""},
      {"[]", "[]"},
      {"[ ]", "[]"},
      {"{}", "{}"},
      {"{ }", "{}"},
      {"[1,\"a\" , [true],{}]", "[1, \"a\", [true], {}]"},
      {"{\"b\":null,\"a\":[1,2.5,\"x\"]}", "{\"a\": [1, 2.5, \"x\"], \"b\": null}"},
      {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\": 3, \"b\": 2}"},
      {"{\"b\":1 , \"B\" : 2,\"a\":3}", "{\"B\": 2, \"a\": 3, \"b\": 1}"},
      {"-0", "0"},
      {"-0.0", "-0"},
      {"1E2", "100"},
      {"1e-2", "0.01"},
      {"123.456e+7", "1234560000"},
      {"1e999", "null"},
      {"-1e999", "null"},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err);
    EXPECT_EQ(err, "") << c.text;
    EXPECT_EQ(value.to_text(), c.written) << c.text;
  }
}

TEST(JsonParser, KeepsIntegerKinds) {
  struct Case {
    std::string text;
    bool (*holds_class)(const Json&);
    std::string written;
  };
  // The smallest class that holds the value is chosen: 2147483647 is a JsonInt, one more is a
  // JsonInt64. 9007199254740993 is 2^53 + 1, which no double can hold, so it shows that integers
  // do not pass through a double. A fraction or exponent makes a JsonDouble even when the value is
  // whole.
  const Case cases[] = {
      {"2147483647", holds<JsonInt>, "2147483647"},
      {"-2147483648", holds<JsonInt>, "-2147483648"},
      {"0", holds<JsonInt>, "0"},
      {"2147483648", holds<JsonInt64>, "2147483648"},
      {"-2147483649", holds<JsonInt64>, "-2147483649"},
      {"123456789123456789", holds<JsonInt64>, "123456789123456789"},
      {"-12345678912345678", holds<JsonInt64>, "-12345678912345678"},
      {"9007199254740993", holds<JsonInt64>, "9007199254740993"},
      // 19 digits keep every digit as long as the value fits in 64 bits.
      {"1234567891234567891", holds<JsonInt64>, "1234567891234567891"},
      {"-123456789123456789", holds<JsonInt64>, "-123456789123456789"},
      {"1000000000000000000", holds<JsonInt64>, "1000000000000000000"},
      {"9223372036854775807", holds<JsonInt64>, "9223372036854775807"},
      {"-9223372036854775808", holds<JsonInt64>, "-9223372036854775808"},
      // Past the 64-bit range, or more than 19 digits: a double as before.
      {"9223372036854775808", holds<JsonDouble>, "9.2233720368547758e+18"},
      {"-9223372036854775809", holds<JsonDouble>, "-9.2233720368547758e+18"},
      {"9999999999999999999", holds<JsonDouble>, "1e+19"},
      {"10000000000000000000", holds<JsonDouble>, "1e+19"},
      {"-12345678901234567890", holds<JsonDouble>, "-1.2345678901234567e+19"},
      {"1.0", holds<JsonDouble>, "1"},
      {"1e2", holds<JsonDouble>, "100"},
      {"0.1", holds<JsonDouble>, "0.10000000000000001"},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err);
    EXPECT_EQ(err, "") << c.text;
    // The text alone cannot show the kind: "1.0" is written back as "1", just as an integer would
    // be.
    EXPECT_TRUE(c.holds_class(value)) << c.text;
    EXPECT_EQ(value.to_text(), c.written) << c.text;
  }
}

TEST(JsonParser, OutOfRangeDoublesBecomeInfinityOrZero) {
  struct Case {
    std::string text;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The exponent must be judged together with the digits, not by itself. 1000e-326 is 1e-323, a
  // subnormal double, although 1e-326 would round to zero; and 0e999999 is zero however large its
  // exponent.
  const Case cases[] = {
      {"1e309", inf},
      {"-1e309", -inf},
      {"123456789e99999999999999999999", inf},
      {"0.00000000000001e330", inf},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"0.000001e-99999999999999999999", 0.0},
      {"1000e-326", 1e-323},
      {"4.9e-324", 4.9406564584124654e-324},
      {"0e999999", 0.0},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err);
    EXPECT_EQ(err, "") << c.text;
    EXPECT_EQ(value.as_number(), c.value) << c.text;
    // 0.0 == -0.0 holds, so the comparison above would accept either sign for -1e-400; the sign
    // bit tells them apart.
    EXPECT_EQ(std::signbit(value.as_number()), std::signbit(c.value)) << c.text;
  }
}

TEST(JsonParser, LargeIntegersSurviveWriteThenRead) {
  // Every 64-bit value, the ends of the range and 19-digit values included.
  for (long long v :
       {(1LL << 53) + 1, 999999999999999999LL, -99999999999999999LL, 1234567890123456789LL,
        -1000000000000000001LL, std::numeric_limits<long long>::max(),
        std::numeric_limits<long long>::min()}) {
    // The value stands both as a list item and as an object member, so both paths have to keep it
    // exact. Through a double, the first value, 9007199254740993, would come back as
    // 9007199254740992.
    Json list(JsonList{v, JsonMap{{"id", v}}});
    std::string err;
    Json back = parse(list.to_text(), err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(back[0].as_int64(), v);
    EXPECT_EQ(back[1]["id"].as_int64(), v);
    EXPECT_EQ(back.to_text(), list.to_text());
  }
}

TEST(JsonParser, ReportsErrors) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Printable bytes and 0x7f are shown in quotes with their code; other control bytes and bytes
  // above 127 are given by code alone. A "-" at the end of the input is reported as byte 0. A
  // misspelt literal quotes as many bytes as the expected word has, or what is left: "[fals]"
  // gives "fals]". Texts with a NUL byte need the explicit length, since a std::string built from
  // a plain char pointer ends at the first NUL and "1\0" would become the valid document "1".
  const Case cases[] = {
      {"", "unexpected end of input"},
      {"  \n", "unexpected end of input"},
      {"[", "unexpected end of input"},
      {"[1,", "unexpected end of input"},
      {"{\"a\":", "unexpected end of input"},
      {"x", "expected value, got 'x' (120)"},
      {"\n]", "expected value, got ']' (93)"},
      {"[1,]", "expected value, got ']' (93)"},
      {"\xc3\xa9", "expected value, got (195)"},
      {"/1", "expected value, got '/' (47)"},
      {"\x7f", "expected value, got '\x7f' (127)"},
      {"[1 2]", "expected ',' in list, got '2' (50)"},
      {"[1\x01]", "expected ',' in list, got (1)"},
      {"{1:2}", "expected '\"' in object, got '1' (49)"},
      {"{\"a\":1,}", "expected '\"' in object, got '}' (125)"},
      {"{\"a\" 1}", "expected ':' in object, got '1' (49)"},
      {"{\"a\":1 \"b\":2}", "expected ',' in object, got '\"' (34)"},
      {"1 2", "unexpected trailing '2' (50)"},
      {"{} x", "unexpected trailing 'x' (120)"},
      {std::string("1\0", 2), "unexpected trailing (0)"},
      {"tru", "parse error: expected true, got tru"},
      {"nul1", "parse error: expected null, got nul1"},
      {"[fals]", "parse error: expected false, got fals]"},
      {"n", "parse error: expected null, got n"},
      {"01", "leading 0s not permitted in numbers"},
      {"-01", "leading 0s not permitted in numbers"},
      {"1.", "at least one digit required in fractional part"},
      {"1.e5", "at least one digit required in fractional part"},
      {"1e+", "at least one digit required in exponent"},
      {"1E", "at least one digit required in exponent"},
      {"-", "invalid (0) in number"},
      {"-a", "invalid 'a' (97) in number"},
      {"[-]", "invalid ']' (93) in number"},
      {"\"abc", "unexpected end of input in string"},
      {"\"abc\\", "unexpected end of input in string"},
      {"\"a\tb\"", "unescaped (9) in string"},
      {std::string("\"a\0b\"", 5), "unescaped (0) in string"},
      {"\"\\x\"", "invalid escape character 'x' (120)"},
      {"\"\\\xc3\xa9\"", "invalid escape character (195)"},
      {"\"\\u12g4\"", "bad \\u escape: 12g4"},
      {"\"\\u12", "bad \\u escape: 12"},
      {"\"\\u", "bad \\u escape: "},
      {"{\"a\\q\":1}", "invalid escape character 'q' (113)"},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err);
    EXPECT_EQ(err, c.message) << c.text;
    // Nothing read before the error may leak out: "[1,]" gives null, not a list holding 1.
    EXPECT_EQ(value.get_type(), Json::null_type) << c.text;
  }
}

TEST(JsonParser, KeepsTheFirstErrorAndLeavesErrAloneOnSuccess) {
  std::string err = "earlier";
  // Calls from_text directly, because parse() would clear the "earlier" text whose survival is
  // checked here.
  EXPECT_EQ(from_text("[1]", err).to_text(), "[1]");
  EXPECT_EQ(err, "earlier");
  err.clear();
  // The bad escape fails first; the missing bracket and the trailing text
  // after it change nothing.
  from_text("[\"\\x\" 1", err);
  EXPECT_EQ(err, "invalid escape character 'x' (120)");
}

TEST(JsonParser, BoundsNesting) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // A value inside n containers has depth n, and depth 200 is the last one allowed. A 1 inside 200
  // arrays just fits; inside 201 it fails. 201 empty arrays pass because the innermost one has
  // depth 200 and holds nothing. An object counts like an array: inside 200 arrays "{}" fits, but
  // the 1 in {"a": 1} would have depth 201.
  const Case cases[] = {
      {nested_arrays(200, "1"), true},
      {nested_arrays(201, "1"), false},
      {nested_arrays(201, ""), true},
      {nested_arrays(202, ""), false},
      {nested_arrays(200, "{}"), true},
      {nested_arrays(199, "{\"a\": 1}"), true},
      {nested_arrays(200, "{\"a\": 1}"), false},
      {nested_arrays(200, "{\"a\": []}"), false},
      {nested_arrays(100000, ""), false},
      {std::string(100000, '['), false},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err);
    if (c.accepted) {
      EXPECT_EQ(err, "") << c.text.size();
      // The accepted texts are already spelt the way the writer spells them, so each must come
      // back unchanged.
      EXPECT_EQ(value.to_text(), c.text) << c.text.size();
    } else {
      // The 100000 unclosed brackets give this message too, not the end-of-input one: parsing
      // stops at the limit instead of recursing on through the text.
      EXPECT_EQ(err, "exceeded maximum nesting depth") << c.text.size();
      EXPECT_EQ(value.get_type(), Json::null_type);
    }
  }
}

TEST(JsonParser, DecodesStringEscapes) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  // A high surrogate directly followed by a low one makes one code point: d83d and de00 give
  // 0x10000 + (0x3d << 10) + 0x200 = 0x1F600, written as four bytes. A surrogate without its
  // partner is kept as its own three bytes, so ude00 becomes ed b8 80. In d83d d83d de00 the first
  // stands alone and the second takes the pair; in the wrong order, or with an escape between
  // them, they do not join. Raw bytes from 0x20 up, even invalid UTF-8 such as 0xff, pass through
  // unchanged.
  const Case cases[] = {
      {"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
      {"\"\\uD83D\\uDE00\"", "\xf0\x9f\x98\x80"},
      {"\"\\ude00\"", "\xed\xb8\x80"},
      {"\"\\ud83d\"", "\xed\xa0\xbd"},
      {"\"\\ud83dx\"", "\xed\xa0\xbdx"},
      {"\"\\ud83d\\ud83d\\ude00\"", "\xed\xa0\xbd\xf0\x9f\x98\x80"},
      {"\"\\ude00\\ud83d\"", "\xed\xb8\x80\xed\xa0\xbd"},
      {"\"\\ud83d\\n\\ude00\"", "\xed\xa0\xbd\n\xed\xb8\x80"},
      {"\"\\u0000\"", std::string("\0", 1)},
      {"\"\\u0041\\u00e9\\u20AC\"", "A\xc3\xa9\xe2\x82\xac"},
      {"\"\\u007f\\u0080\\u07ff\\u0800\\uffff\"", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t"},
      {"\"caf\xc3\xa9 \xff raw\"", "caf\xc3\xa9 \xff raw"},
      {"\"\x7f\"", "\x7f"},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err);
    EXPECT_EQ(err, "") << c.text;
    EXPECT_EQ(value.as_string(), c.bytes) << c.text;
  }
}

// Strings are scanned a word at a time; escapes, the closing quote and bad
// bytes must be found at every offset.
TEST(JsonParser, FindsEscapesAndBadBytesAtEveryPosition) {
  // 9 is one more than an eight-byte word and 40 spans several. Since at runs up to length itself,
  // the special byte also turns up right before the closing quote, with after empty.
  for (std::size_t length : {std::size_t{9}, std::size_t{40}}) {
    for (std::size_t at = 0; at <= length; ++at) {
      const std::string before(at, 'a');
      const std::string after(length - at, 'b');
      std::string err;
      EXPECT_EQ(parse("\"" + before + "\\n" + after + "\"", err).as_string(),
                before + "\n" + after);
      EXPECT_EQ(parse("\"" + before + "\\u00e9" + after + "\"", err).as_string(),
                before + "\xc3\xa9" + after);
      EXPECT_EQ(parse("\"" + before + "\"", err).as_string(), before);
      // 0x1f is the highest byte that must be escaped; the next one, the space, is ordinary text.
      // A scan that tests several bytes at once has to get this border right at each offset.
      parse("\"" + before + "\x1f" + after + "\"", err);
      EXPECT_EQ(err, "unescaped (31) in string") << at;
      parse("\"" + before + after, err);
      EXPECT_EQ(err, "unexpected end of input in string") << at;
    }
  }
}

TEST(JsonParser, CommentsOnlyWhenAsked) {
  struct Case {
    std::string text;
    std::string written_or_error;
  };
  const Case cases[] = {
      {"// lead\n[1, /* in */ 2 // tail\n]\n", "[1, 2]"},
      {"/**/ 1 /* x */ ", "1"},
      {"{/*a*/\"k\"/*b*/:/*c*/1/*d*/}", "{\"k\": 1}"},
      {"1 // no line feed", "unexpected end of input inside inline comment"},
      {"1 //", "unexpected end of input inside inline comment"},
      {"1 /* closed at the very end */", "unexpected end of input inside multi-line comment"},
      {"1 /* never closed", "unexpected end of input inside multi-line comment"},
      {"1 /*", "unexpected end of input inside multi-line comment"},
      {"1 /*x", "unexpected end of input inside multi-line comment"},
      {"1 /", "unexpected end of input inside comment"},
      {"1 /x", "malformed comment"},
      {"/x 1", "malformed comment"},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err, JsonSyntax::with_comments);
    // One column serves both outcomes: the written value when err is empty, otherwise the message.
    EXPECT_EQ(err.empty() ? value.to_text() : err, c.written_or_error) << c.text;
    if (!err.empty()) {
      EXPECT_EQ(value.get_type(), Json::null_type) << c.text;
    }
  }
  std::string err;
  // The default syntax is strict, so here the slash is just a byte that cannot start a value.
  parse("[1, /* in */ 2]", err);
  EXPECT_EQ(err, "expected value, got '/' (47)");
}

TEST(JsonParser, ReadsManyDocuments) {
  struct Case {
    std::string text;
    std::string items;
    std::size_t stop;
    std::string err;
  };
  // stop is the offset after the last complete document and the whitespace behind it. In "1 2 x 3"
  // the two numbers and their spaces take 4 bytes, so it points at the x. The failed document
  // still adds a null to the list, and nothing after it is read. Documents need no space between
  // them, as "[2]{" shows.
  const Case cases[] = {
      {"", "[]", 0, ""},
      {"1 [2]{\"a\":3}  ", "[1, [2], {\"a\": 3}]", 14, ""},
      {"1 2 x 3", "[1, 2, null]", 4, "expected value, got 'x' (120)"},
      {"[1] [", "[[1], null]", 4, "unexpected end of input"},
  };
  for (const Case& c : cases) {
    std::string err;
    // No row expects 99, so the 0 for the empty text must have been written by the call.
    std::size_t stop = 99;
    JsonList items = from_text_many(c.text, stop, err);
    EXPECT_EQ(Json(items).to_text(), c.items) << c.text;
    EXPECT_EQ(stop, c.stop) << c.text;
    EXPECT_EQ(err, c.err) << c.text;
  }
}

}  // namespace
}  // namespace tidejson

namespace tidejson {
namespace {

// Parsed values share blocks of memory; each must stay valid as long as a
// handle holds it, whichever handles go first and on whichever thread.
// Keys are ordered by their bytes whether they share their first eight bytes,
// hold NUL bytes, are prefixes of each other or come with escapes; of
// repeated keys, written plainly or escaped, the last value stays.
TEST(JsonParser, OrdersKeysByTheirBytes) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {R"({"abcdefghZ":1,"abcdefghA":2,"abcdefgh":3})",
       R"({"abcdefgh": 3, "abcdefghA": 2, "abcdefghZ": 1})"},
      {R"({"a\u0000":1,"a":2,"a\u0000\u0000":3,"":4})",
       "{\"\": 4, \"a\": 2, \"a\\u0000\": 1, \"a\\u0000\\u0000\": 3}"},
      {R"({"b":1,"\u0061":2,"a":3})", R"({"a": 3, "b": 1})"},
      {R"({"a":1,"b":2,"\u0061":3})", R"({"a": 3, "b": 2})"},
      {R"({"\u00e9t\u00e9":1,"zz":2,"\u00e9":3})",
       "{\"zz\": 2, \"\xC3\xA9\": 3, \"\xC3\xA9t\xC3\xA9\": 1}"},
      {R"({"\u0062":{"\u0064":1,"c":2},"a\nb":{"y":1,"x":2}})",
       R"({"a\nb": {"x": 2, "y": 1}, "b": {"c": 2, "d": 1}})"},
      {"{\"\xFF\":1,\"\x7F\":2,\"\xC3\xA9\":3}", "{\"\x7F\": 2, \"\xC3\xA9\": 3, \"\xFF\": 1}"},
  };
  for (const Case& c : cases) {
    std::string err;
    Json value = parse(c.text, err);
    EXPECT_EQ(err, "") << c.text;
    EXPECT_EQ(value.to_text(), c.written) << c.text;
  }

  // More members than the small sort takes, in falling order, with repeats.
  std::string text = "{";
  for (int i = 99; i >= 0; --i)
    text += "\"key" + std::to_string(i % 40) + "\":" + std::to_string(i) + ",";
  text += "\"key\\u0030\":1000}";
  std::string err;
  Json value = parse(text, err);
  ASSERT_EQ(err, "");
  const JsonMap& members = value.as_object();
  ASSERT_EQ(members.size(), 40u);
  std::vector<std::string> keys;
  for (const auto& member : members) keys.push_back(member.first);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(value["key0"].as_int(), 1000);
  EXPECT_EQ(value["key1"].as_int(), 1);
  EXPECT_EQ(value["key39"].as_int(), 39);
}

// Threads parse and drop large documents at the same time, and values parsed
// on one thread are released on another, so that the memory of one parse is
// taken up by the next on any thread.
TEST(JsonParser, ThreadsParseAndReleaseAtTheSameTime) {
  std::string text = "{\"feed\": [";
  for (int i = 0; i < 2000; ++i) {
    if (i) text += ", ";
    text += "{\"txt\": \"post number " + std::to_string(i) +
            " \\u00e9\", \"seq\": " + std::to_string(i) +
            ", \"geo\": {\"lng\": 1.5, \"lat\": -2.25}}";
  }
  text += "]}";
  std::string err;
  const std::string expected = parse(text, err).to_text();
  ASSERT_EQ(err, "");

  // The vector has its full size before the threads start and each thread writes only its own
  // slot, so no lock is needed. Growing it meanwhile would move the slots under the threads.
  std::vector<Json> handed_over(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        std::string thread_err;
        Json document = from_text(text, thread_err);
        if (!thread_err.empty() || document.to_text() != expected) std::abort();
        // Only the "feed" handle is kept; the document itself goes at the end of the round, and
        // four more parses follow on this thread. The list must survive both.
        if (round == 0) handed_over[static_cast<std::size_t>(t)] = document["feed"];
      }
    });
  }
  // The join makes the slots written by the threads visible here, so it has to come before they
  // are read. A std::thread destroyed while still joinable would also end the program.
  for (std::thread& thread : threads) thread.join();
  for (const Json& feed : handed_over) EXPECT_EQ(feed[1999]["seq"].as_int(), 1999);
}

TEST(JsonParser, ValuesOutliveTheDocumentAndEachOther) {
  std::string text = "[";
  for (int i = 0; i < 3000; ++i) {
    if (i) text += ",";
    text += "{\"id\":" + std::to_string(i) + ",\"name\":\"a rather long name number " +
            std::to_string(i) + "\",\"tags\":[1.5,true,null]}";
  }
  text += "]";
  std::string err;
  // Declared outside the block so that they outlive the document. They point at its start, its end
  // and a string in its middle, and must stay readable when everything around them has been
  // released.
  Json kept_first, kept_last, kept_name;
  {
    Json document = from_text(text, err);
    ASSERT_EQ(err, "");
    kept_first = document[0];
    kept_last = document[2999]["tags"];
    kept_name = document[1500]["name"];
  }
  EXPECT_EQ(kept_first.to_text(),
            "{\"id\": 0, \"name\": \"a rather long name number 0\", \"tags\": [1.5, true, null]}");
  EXPECT_EQ(kept_last.to_text(), "[1.5, true, null]");
  EXPECT_EQ(kept_name.as_string(), "a rather long name number 1500");

  Json document = from_text(text, err);
  std::vector<Json> items = document.as_array();
  // items holds its own handles, so dropping the document leaves the 3000 elements alive with the
  // vector as their owner.
  document = Json();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&items, t] {
      // Thread t takes t, t + 4, t + 8 and so on, so no two threads touch the same element and no
      // lock is needed. Neighbouring elements, which may share a block of memory, are released by
      // different threads in no fixed order.
      for (std::size_t i = static_cast<std::size_t>(t); i < items.size(); i += 4) {
        if (items[i]["id"].as_int() != static_cast<int>(i)) std::abort();
        items[i] = Json();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace tidejson
