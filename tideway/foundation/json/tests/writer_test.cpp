/*
 * Tests the text that to_text and write_to produce: number layout, string escapes, key order and
 * long documents. Small tables state the exact text, while the broader tests compare with a second
 * source, such as printf's "%.17g", a simple escaper written here, or the other writing method.
 * The random generators have fixed seeds, so a failing case comes back on every run. to_text
 * returns a string of its own, and write_to appends to the caller's.
 */
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tidejson/json.h"

namespace tidejson {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(JsonWriter, WritesEachKindInItsOwnForm) {
  struct Case {
    Json value;
    std::string text;
  };
  // Integers are written exactly: 2^53 + 1 ends in 993, where a detour through double would give
  // 992. Doubles get up to 17 significant digits, enough to read back the same value, so 0.1 shows
  // its rounding and 3.0 becomes 3. NaN and the infinities have no JSON form and become null. Keys
  // are sorted by unsigned bytes: "B" before "a", and the key starting with 0xc3 after "z".
  const Case cases[] = {
      {Json(), "null"},
      {Json(true), "true"},
      {Json(false), "false"},
      {Json(0), "0"},
      {Json(2147483647), "2147483647"},
      {Json(-2147483647 - 1), "-2147483648"},
      {Json(1LL << 31), "2147483648"},
      {Json((1LL << 53) + 1), "9007199254740993"},
      {Json(std::numeric_limits<long long>::min()), "-9223372036854775808"},
      {Json(0.1), "0.10000000000000001"},
      {Json(3.0), "3"},
      {Json(2.5), "2.5"},
      {Json(-0.0), "-0"},
      {Json(1e21), "1e+21"},
      {Json(1e300), "1.0000000000000001e+300"},
      {Json(1e-7), "9.9999999999999995e-08"},
      {Json(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
      {Json(std::numeric_limits<double>::denorm_min()), "4.9406564584124654e-324"},
      {Json(std::nan("")), "null"},
      {Json(inf), "null"},
      {Json(-inf), "null"},
      {Json(JsonList{}), "[]"},
      {Json(JsonMap{}), "{}"},
      {Json(JsonList{Json(JsonList{}), Json(JsonMap{}), 1}), "[[], {}, 1]"},
      {Json(JsonMap{{"b", nullptr}, {"a", JsonList{1, 2.5, "x"}}}),
       "{\"a\": [1, 2.5, \"x\"], \"b\": null}"},
      {Json(JsonMap{{"b", 1}, {"B", 2}, {"a", 3}}), "{\"B\": 2, \"a\": 3, \"b\": 1}"},
      {Json(JsonMap{{"\xc3\xa9", 1}, {"z", 2}}), "{\"z\": 2, \"\xc3\xa9\": 1}"},
      {Json(JsonMap{{"q\"\n", 1}}), "{\"q\\\"\\n\": 1}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.to_text(), c.text);
}

TEST(JsonWriter, EscapesStrings) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // U+2028 and U+2029 are escaped although JSON allows them raw. Their neighbour e2 80 aa, the
  // euro sign e2 82 ac and sequences cut short after e2 or e2 80 must pass unchanged, so all three
  // bytes have to be looked at. Bytes that are not valid UTF-8, such as ff, are copied as they
  // are.
  const Case cases[] = {
      {"", "\"\""},
      {"plain /slash/", "\"plain /slash/\""},
      {"\x01\x7f", "\"\\u0001\x7f\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\x1f\x0b", "\"\\u001f\\u000b\""},
      {"\\\"\b\f\n\r\t", "\"\\\\\\\"\\b\\f\\n\\r\\t\""},
      {"\xe2\x80\xa8", "\"\\u2028\""},
      {"a\xe2\x80\xa9z", "\"a\\u2029z\""},
      {"\xe2\x80\xaa\xe2\x82\xac", "\"\xe2\x80\xaa\xe2\x82\xac\""},
      {"\xe2\x80", "\"\xe2\x80\""},
      {"\xe2", "\"\xe2\""},
      {"\xe2\xe2\x80\xa8", "\"\xe2\\u2028\""},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80 \xff", "\"caf\xc3\xa9 \xf0\x9f\x98\x80 \xff\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Json(c.bytes).to_text(), c.text);
}

// Plain runs are skipped a word at a time, so the byte that needs attention
// is tried at every offset, in short and long strings.
TEST(JsonWriter, EscapesAtEveryPosition) {
  struct Special {
    std::string bytes;
    std::string text;
  };
  // The last three rows must come through unchanged. The euro sign starts with the same byte as
  // U+2028, so it stops a scan for e2 without needing an escape.
  const Special specials[] = {
      {"\x01", "\\u0001"},
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"\n", "\\n"},
      {"\xe2\x80\xa8", "\\u2028"},
      {"\xe2\x82\xac", "\xe2\x82\xac"},
      {"\x7f", "\x7f"},
      {"\xff", "\xff"},
  };
  for (const Special& special : specials) {
    // The lengths count the filler alone. With a one-byte special the strings have 11, 62 and 101
    // bytes, none a multiple of eight, so a tail shorter than a 64-bit word is left over.
    for (std::size_t length : {std::size_t{10}, std::size_t{61}, std::size_t{100}}) {
      // The bound is inclusive so that the special bytes also come last, with no filler after
      // them.
      for (std::size_t at = 0; at <= length; ++at) {
        std::string bytes = std::string(at, 'a') + special.bytes + std::string(length - at, 'b');
        std::string text =
            "\"" + std::string(at, 'a') + special.text + std::string(length - at, 'b') + "\"";
        ASSERT_EQ(Json(bytes).to_text(), text) << "at " << at << " of " << length;
      }
    }
  }
}

TEST(JsonWriter, DoublesMatchPrintfInTheCLocale) {
  std::mt19937_64 random(42);
  char expected[64];
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // printf writes these as inf or nan, but the writer gives null, so they cannot be compared.
    if (!std::isfinite(value)) continue;
    std::snprintf(expected, sizeof expected, "%.17g", value);
    ASSERT_EQ(Json(value).to_text(), expected) << "bits " << bits;
  }
}

// Random bit patterns seldom land on the cases where "%.17g" changes its
// layout (decimal exponent -5/-4 and 16/17), on exact ties at the eighteenth
// digit, on short decimals or on subnormals: those must give printf's text
// too.
TEST(JsonWriter, DoublesMatchPrintfAtLayoutEdgesAndTies) {
  std::vector<double> values;
  for (int k = 1; k <= 60; ++k) {
    values.push_back(1.0 + std::ldexp(1.0, -k));  // 1 + 2^-17 ends in ...3125: a tie
    // From k = 52 on, the half is rounded away and a plain power of two remains.
    values.push_back(std::ldexp(1.0, k) + 0.5);
    values.push_back(std::ldexp(3.0, -k));
  }
  // The scales cross both layout changes: 1e16 is still written out in full, while 1e17 becomes
  // 1e+17. The neighbouring doubles on each side are added too, so numbers just under and just
  // over such an edge are tried.
  for (int e = -8; e <= 20; ++e) {
    const double scale = std::pow(10.0, e);
    for (double m : {1.0, 1.25, 3.0 / 7.0, 2.0 / 3.0, 9.999999999999999, 0.1, 123456789.0 / 7.0})
      for (double v : {m * scale, std::nextafter(m * scale, 0.0), std::nextafter(m * scale, inf)})
        values.push_back(v);
  }
  // These include the smallest and largest subnormals, the smallest normal double and the largest
  // finite one.
  for (double v : {5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308, 1.7976931348623157e308,
                   4.9406564584124654e-320, 1e16, 1e17, 12345678901234567.0, 0.0001, 0.00001,
                   9007199254740993.0, 0.30000000000000004})
    values.push_back(v);
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i)
    values.push_back(static_cast<double>(random() % 1000000) /
                     static_cast<double>(1 + random() % 1000));
  // Random bits with the magnitudes of everyday numbers (2^-20 to 2^60).
  for (int i = 0; i < 100000; ++i) {
    // 1023 is the exponent bias of a double, so this stands for powers from -20 to 60. The random
    // low 52 bits fill the fraction, and the sign bit stays clear because the check below tries
    // both signs.
    const std::uint64_t exponent = 1023 - 20 + random() % 81;
    const std::uint64_t bits = (exponent << 52) | (random() & ((std::uint64_t{1} << 52) - 1));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  char expected[64];
  for (double v : values) {
    for (double value : {v, -v}) {
      std::snprintf(expected, sizeof expected, "%.17g", value);
      ASSERT_EQ(Json(value).to_text(), expected) << "value " << expected;
    }
  }
}

// Plain runs are found a word at a time, so strings of random lengths made
// mostly of plain bytes with a sprinkling of the bytes that need attention
// must come out as a byte-by-byte escaper writes them.
TEST(JsonWriter, EscapingMatchesAByteByByteReference) {
  auto reference = [](const std::string& bytes) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      // The length test comes first so that an e2 near the end does not read past the string; it
      // then falls through and is copied as a plain byte.
      if (c == 0xE2 && i + 2 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) == 0x80 &&
          (static_cast<unsigned char>(bytes[i + 2]) == 0xA8 ||
           static_cast<unsigned char>(bytes[i + 2]) == 0xA9)) {
        out += static_cast<unsigned char>(bytes[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        // Skips two bytes of the sequence; the loop's own step takes the third.
        i += 2;
      } else if (c == '\\' || c == '"') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c == '\b') {
        out += "\\b";
      } else if (c == '\f') {
        out += "\\f";
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\t') {
        out += "\\t";
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      } else {
        out += static_cast<char>(c);
      }
    }
    return out + "\"";
  };
  const unsigned char rare[] = {0x00, 0x01, 0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x1F, '"',
                                '\\', 0xE2, 0x80, 0xA8, 0xA9, 0x7F, 0x20, 0xFF};
  std::mt19937_64 random(11);
  for (int i = 0; i < 5000; ++i) {
    std::string bytes(random() % 70, 'a');
    for (char& c : bytes) {
      // About one byte in sixteen comes from the rare list and one from the upper half. The others
      // lie between 0x21 and 0x7e, which still includes an occasional quote or backslash.
      const unsigned roll = static_cast<unsigned>(random() % 16);
      if (roll == 0)
        c = static_cast<char>(rare[random() % sizeof rare]);
      else if (roll == 1)
        c = static_cast<char>(0x80 + random() % 0x80);
      else
        c = static_cast<char>(0x21 + random() % 0x5E);
    }
    // Three random bytes seldom line up as U+2028, so every seventh case gets one whole. The size
    // check also keeps the divisor above zero.
    if (i % 7 == 0 && bytes.size() >= 3)
      bytes.replace(random() % (bytes.size() - 2), 3, "\xe2\x80\xa8");
    ASSERT_EQ(Json(bytes).to_text(), reference(bytes)) << "case " << i;
  }
}

// A large document's text is gathered in pieces: it must equal its items'
// texts joined, across every piece boundary and for strings longer than a
// piece.
TEST(JsonWriter, LargeDocumentsEqualTheirPartsJoined) {
  JsonList items;
  for (int i = 0; i < 3000; ++i) {
    std::string s(static_cast<std::size_t>(i % 97), 'x');
    // An empty string has no position to change, and the remainder by its size would divide by
    // zero.
    if (!s.empty()) s[static_cast<std::size_t>(i) % s.size()] = (i % 3 == 0) ? '"' : '\n';
    items.push_back(i % 5 == 0 ? Json(JsonMap{{"k" + std::to_string(i), s}, {"n", i}}) : Json(s));
    // One string of 25001 bytes, with its only escape far inside.
    if (i == 1500) items.push_back(std::string(20000, 'y') + "\t" + std::string(5000, 'z'));
  }
  std::string joined = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) joined += ", ";
    joined += items[i].to_text();
  }
  joined += "]";
  std::string out = "prefix";
  Json(items).write_to(out);
  EXPECT_EQ(out, "prefix" + joined);
}

// to_text gathers long texts apart from the result: texts within the
// writer's buffer, beyond it and beyond what a thread keeps between calls
// come out as write_to writes them, and each result is a string of its own.
TEST(JsonWriter, ToTextEqualsWriteToAtEverySize) {
  for (std::size_t size : {std::size_t{10}, std::size_t{8000}, std::size_t{9000},
                           std::size_t{300000}, std::size_t{1500000}, std::size_t{20}}) {
    JsonList items;
    // An item's text takes at least 21 bytes, so counting 20 for each makes the whole text no
    // shorter than size. The sizes end with a small one after the largest, which would show
    // anything left over from a long text.
    for (std::size_t written = 0; written < size; written += 20)
      items.push_back(JsonMap{{"k", static_cast<int>(written)}, {"s", "a\"b"}});
    const Json value(items);
    std::string expected;
    value.write_to(expected);
    std::string first = value.to_text();
    std::string second = value.to_text();
    EXPECT_EQ(first, expected) << size;
    EXPECT_EQ(second, expected) << size;
    // Changing one result must leave the other alone, which shows that the two strings share no
    // storage.
    first[1] = '#';
    EXPECT_EQ(second, expected) << size;
  }
}

TEST(JsonWriter, WriteToAppends) {
  std::string out = "x=";
  Json(JsonList{1, "a"}).write_to(out);
  EXPECT_EQ(out, "x=[1, \"a\"]");
}

}  // namespace
}  // namespace tidejson
