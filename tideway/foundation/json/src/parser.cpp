// The JSON lexer (JsonPullReader, which also reads value by value) and the
// recursive-descent reader of documents built on it.
#include "tidejson/parser.h"
#include "tidejson/pull_reader.h"

#include "tidejson/value.h"
#include "byte_scan.h"
#include "value_arena.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <limits>
#include <memory>
#include <iterator>
#include <system_error>
#include <vector>

namespace tidejson {

namespace {

// "(10)" for control and non-ASCII bytes, "'x' (120)" for the others.
std::string describe(unsigned char c) {
  char buf[16];
  if (c < 32 || c > 127)
    std::snprintf(buf, sizeof buf, "(%d)", c);
  else
    std::snprintf(buf, sizeof buf, "'%c' (%d)", c, c);
  return buf;
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(unsigned char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(unsigned char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// Bytes that a string can take over without looking closer: all but the
// quote, the backslash and the control bytes.
struct PlainTable {
  bool plain[256] = {};
  constexpr PlainTable() {
    for (int c = 0x20; c < 256; ++c) plain[c] = true;
    plain[static_cast<unsigned char>('"')] = false;
    plain[static_cast<unsigned char>('\\')] = false;
  }
};
constexpr PlainTable plain_table;

// Writes a code point as UTF-8; a negative one (none pending) writes nothing.
// Surrogates are written as their own three-byte pattern.
void append_utf8(long cp, std::string& out) {
  if (cp < 0) return;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    char buf[2] = {static_cast<char>((cp >> 6) | 0xC0), static_cast<char>((cp & 0x3F) | 0x80)};
    out.append(buf, 2);
  } else if (cp < 0x10000) {
    char buf[3] = {static_cast<char>((cp >> 12) | 0xE0),
                   static_cast<char>(((cp >> 6) & 0x3F) | 0x80),
                   static_cast<char>((cp & 0x3F) | 0x80)};
    out.append(buf, 3);
  } else {
    char buf[4] = {
        static_cast<char>((cp >> 18) | 0xF0), static_cast<char>(((cp >> 12) & 0x3F) | 0x80),
        static_cast<char>(((cp >> 6) & 0x3F) | 0x80), static_cast<char>((cp & 0x3F) | 0x80)};
    out.append(buf, 4);
  }
}

// Reads a validated JSON number text as the nearest double. from_chars
// leaves the value unset when it is out of range; the decimal exponent of
// the first significant digit then tells overflow (+-infinity) from
// underflow (+-0).
double read_double(const char* first, const char* last) {
  double value = 0;
  auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec != std::errc::result_out_of_range) return value;

  bool negative = *first == '-';
  const char* p = negative ? first + 1 : first;
  long long exponent = 0;  // of the first significant digit, plus one
  bool seen_significant = false;
  bool in_fraction = false;
  for (; p < last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      in_fraction = true;
    } else if (seen_significant) {
      if (!in_fraction) ++exponent;
    } else if (*p != '0') {
      seen_significant = true;
      if (!in_fraction) ++exponent;
    } else if (in_fraction) {
      --exponent;
    }
  }
  if (p < last) {
    ++p;
    bool exp_negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long e = 0;
    for (; p < last && e < 100000000; ++p) e = e * 10 + (*p - '0');
    exponent += exp_negative ? -e : e;
  }
  if (exponent > 0) {
    double inf = std::numeric_limits<double>::infinity();
    return negative ? -inf : inf;
  }
  return negative ? -0.0 : 0.0;
}

}  // namespace

// One member of an object being read. The key is a view of its bytes in the
// text, or, for a key with escapes, the index of its decoded form on the
// reader's stack of such keys. The prefix is the key's first eight bytes as
// a big-endian number (short keys padded with zeros), so that most key
// comparisons are one integer comparison; equal prefixes say nothing (a
// padding zero and a NUL byte look alike), and the bytes then decide.
struct ParsedKey {
  const char* key;   // nullptr for a decoded key
  std::size_t size;  // of the key, or the index of the decoded key
  std::uint64_t prefix;
};
struct ParsedMember {
  ParsedKey name;
  Json value;
};

// Worked out in registers: bytes stored one by one and read back as a word
// would stall the load.
static std::uint64_t key_prefix(const char* key, std::size_t size) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
  const std::size_t n = std::min<std::size_t>(size, 8);
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < n; ++i) prefix = (prefix << 8) | p[i];
  return n == 0 ? 0 : prefix << (8 * (8 - n));
}

// Builds the members of a parsed object straight into the map's sorted
// array; a repeated key keeps its last value. Members come in document order.
// Objects with their keys already in order (as written by this library) are
// taken over as they are; the others are ordered through a permutation, and
// each key string is made once, in its place in the map.
struct JsonMapBuilder {
  using Members = std::vector<ParsedMember>;

  // The bytes of a member's key.
  struct Key {
    std::uint64_t prefix;
    const char* data;
    std::size_t size;
  };
  // -1, 0 or 1 as key a orders before, with or after key b.
  static int compare(const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    const std::size_t n = std::min(a.size, b.size);
    if (n != 0) {
      if (int c = std::memcmp(a.data, b.data, n)) return c < 0 ? -1 : 1;
    }
    return a.size == b.size ? 0 : a.size < b.size ? -1 : 1;
  }

  static JsonMap build(ParsedMember* first, std::size_t n, std::vector<std::string>& decoded,
                       std::vector<std::uint32_t>& order) {
    auto key = [&](std::size_t i) {
      const ParsedKey& m = first[i].name;
      if (m.key != nullptr) return Key{m.prefix, m.key, m.size};
      const std::string& k = decoded[m.size];
      return Key{m.prefix, k.data(), k.size()};
    };
    auto take = [&](JsonMap& map, std::size_t i) {
      ParsedMember& m = first[i];
      if (m.name.key != nullptr)
        map.m_entries.emplace_back(std::piecewise_construct,
                                   std::forward_as_tuple(m.name.key, m.name.size),
                                   std::forward_as_tuple(std::move(m.value)));
      else
        map.m_entries.emplace_back(std::move(decoded[m.name.size]), std::move(m.value));
    };
    JsonMap map;
    map.m_entries.reserve(n);
    std::size_t k = 1;
    while (k < n && compare(key(k - 1), key(k)) < 0) ++k;
    if (k >= n) {
      for (std::size_t i = 0; i < n; ++i) take(map, i);
      return map;
    }
    // Stable, so that equal keys stay in document order.
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    auto less = [&](std::uint32_t a, std::uint32_t b) { return compare(key(a), key(b)) < 0; };
    if (n <= 32) {
      for (std::size_t i = k; i < n; ++i) {
        std::uint32_t item = order[i];
        std::size_t hole = i;
        for (; hole != 0 && less(item, order[hole - 1]); --hole) order[hole] = order[hole - 1];
        order[hole] = item;
      }
    } else {
      std::stable_sort(order.begin(), order.end(), less);
    }
    for (std::size_t i = 0; i < n; ++i) {
      // A later value for the same key follows.
      if (i + 1 < n && compare(key(order[i]), key(order[i + 1])) == 0) continue;
      take(map, order[i]);
    }
    return map;
  }
};

// The items and members of the containers being read, innermost last; each
// container takes its own off the top when it is complete, so every list and
// map is allocated once at its final size. Each thread keeps one set between
// parses, so that a parse finds stacks that have already grown; stacks that
// grew beyond max_kept entries are given up after the parse.
struct ReaderStacks {
  std::vector<Json> items;
  JsonMapBuilder::Members members;
  std::vector<std::string> decoded;  // keys with escapes
  std::vector<std::uint32_t> order;  // room for JsonMapBuilder
  bool busy = false;

  static constexpr std::size_t max_kept = 4096;

  template <typename Vector>
  static void reset(Vector& v) {
    if (v.capacity() > max_kept)
      Vector().swap(v);
    else
      v.clear();
  }
  void reset() {
    reset(items);
    reset(members);
    reset(decoded);
    reset(order);
  }
};

static ReaderStacks& thread_stacks() {
  thread_local ReaderStacks stacks;
  return stacks;
}

// One parse into a document: the pull reader's lexer, and the values built
// from what it reads.
class JsonReader : public JsonPullReader {
 public:
  JsonReader(const std::string& text, std::string& err, JsonSyntax syntax)
      : JsonPullReader(text.data(), text.size(), err, syntax),
        m_own_stacks(thread_stacks().busy ? std::make_unique<ReaderStacks>() : nullptr),
        m_stacks(m_own_stacks != nullptr ? *m_own_stacks : thread_stacks()),
        m_items(m_stacks.items),
        m_members(m_stacks.members),
        m_decoded(m_stacks.decoded),
        m_order(m_stacks.order) {
    m_stacks.busy = true;
  }
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;
  // A failed parse leaves its partial containers on the stacks.
  ~JsonReader() {
    m_stacks.reset();
    m_stacks.busy = false;
  }

  std::size_t position() const { return m_pos; }
  using JsonPullReader::at_end;
  using JsonPullReader::consume_garbage;
  using JsonPullReader::current;
  using JsonPullReader::fail;

  Json parse_json(int depth);

 private:
  Json parse_number();
  bool parse_key(ParsedKey& name);
  Json parse_array(int depth);
  Json parse_object(int depth);

  template <typename V, typename... Args>
  Json make(Args&&... args) {
    return Json(m_arena.make<V>(std::forward<Args>(args)...));
  }

  ValueArena m_arena;
  // Only used when this thread's stacks are taken already.
  std::unique_ptr<ReaderStacks> m_own_stacks;
  ReaderStacks& m_stacks;
  std::vector<Json>& m_items;
  JsonMapBuilder::Members& m_members;
  std::vector<std::string>& m_decoded;
  std::vector<std::uint32_t>& m_order;
};

// ---- The lexer.

JsonPullReader::JsonPullReader(const char* text, std::size_t size, std::string& err,
                               JsonSyntax syntax)
    : m_text(text), m_size(size), m_err(err), m_syntax(syntax) {}

void JsonPullReader::fail(std::string message) {
  if (m_failed) return;
  m_err = std::move(message);
  m_failed = true;
}

void JsonPullReader::consume_whitespace() {
  while (m_pos < m_size) {
    char c = m_text[m_pos];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    ++m_pos;
  }
}

void JsonPullReader::consume_garbage() {
  consume_whitespace();
  if (m_syntax == JsonSyntax::with_comments) {
    bool comment;
    do {
      comment = consume_comment();
      consume_whitespace();
    } while (comment);
  }
}

// Inline for the usual case: at most one blank, then a byte that is neither
// whitespace nor the start of a comment.
inline unsigned char JsonPullReader::get_next_token() {
  std::size_t pos = m_pos;
  if (pos < m_size && m_text[pos] == ' ') ++pos;
  if (pos < m_size) {
    unsigned char c = static_cast<unsigned char>(m_text[pos]);
    if (c > ' ' && c != '/') {
      m_pos = pos + 1;
      return c;
    }
  }
  return next_token_after_garbage();
}

// Returns whether a comment was skipped. A line comment runs up to a line
// feed, which must be there; a block comment must be followed by at least
// one byte.
bool JsonPullReader::consume_comment() {
  if (current() != '/') return false;
  ++m_pos;
  if (at_end()) {
    fail("unexpected end of input inside comment");
    return false;
  }
  if (m_text[m_pos] == '/') {
    ++m_pos;
    if (at_end()) {
      fail("unexpected end of input inside inline comment");
      return false;
    }
    while (m_text[m_pos] != '\n') {
      ++m_pos;
      if (at_end()) {
        fail("unexpected end of input inside inline comment");
        return false;
      }
    }
    return true;
  }
  if (m_text[m_pos] == '*') {
    ++m_pos;
    if (m_size - m_pos < 2) {
      fail("unexpected end of input inside multi-line comment");
      return false;
    }
    while (!(m_text[m_pos] == '*' && m_text[m_pos + 1] == '/')) {
      ++m_pos;
      if (m_size - m_pos < 2) {
        fail("unexpected end of input inside multi-line comment");
        return false;
      }
    }
    m_pos += 2;
    if (at_end()) {
      fail("unexpected end of input inside multi-line comment");
      return false;
    }
    return true;
  }
  fail("malformed comment");
  return false;
}

unsigned char JsonPullReader::next_token_after_garbage() {
  consume_garbage();
  if (at_end()) {
    fail("unexpected end of input");
    return 0;
  }
  return static_cast<unsigned char>(m_text[m_pos++]);
}

Json JsonReader::parse_json(int depth) {
  if (depth > max_nesting_depth) {
    fail("exceeded maximum nesting depth");
    return Json();
  }
  unsigned char ch = get_next_token();
  if (m_failed) return Json();

  if (ch == '-' || is_digit(ch)) {
    --m_pos;
    return parse_number();
  }
  switch (ch) {
    case 't': return expect_literal("true", 4) ? Json(true) : Json();
    case 'f': return expect_literal("false", 5) ? Json(false) : Json();
    case 'n': expect_literal("null", 4); return Json();
    case '"': return make<JsonString>(parse_string());
    case '{': return parse_object(depth);
    case '[': return parse_array(depth);
  }
  fail("expected value, got " + describe(ch));
  return Json();
}

// Called at the minus sign or first digit.
Json JsonReader::parse_number() {
  JsonNumber number;
  if (!scan_number(number)) return Json();
  switch (number.form) {
    case JsonNumber::int32: return make<JsonInt>(static_cast<int>(number.integer));
    case JsonNumber::int64: return make<JsonInt64>(number.integer);
    case JsonNumber::real: break;
  }
  return make<JsonDouble>(number.real_value);
}

// Called after the literal's first letter.
inline bool JsonPullReader::expect_literal(const char* literal, std::size_t length) {
  --m_pos;
  std::size_t available = std::min(length, m_size - m_pos);
  if (available == length && std::memcmp(m_text + m_pos, literal, length) == 0) {
    m_pos += length;
    return true;
  }
  fail("parse error: expected " + std::string(literal, length) + ", got " +
       std::string(m_text + m_pos, available));
  return false;
}

// Inlined, so that the document reader makes its numbers as fast as before.
[[gnu::always_inline]] inline bool JsonPullReader::scan_number(JsonNumber& number) {
  const std::size_t start = m_pos;
  if (current() == '-') ++m_pos;

  if (current() == '0') {
    ++m_pos;
    if (is_digit(current())) {
      fail("leading 0s not permitted in numbers");
      return false;
    }
  } else if (current() >= '1' && current() <= '9') {
    ++m_pos;
    while (is_digit(current())) ++m_pos;
  } else {
    fail("invalid " + describe(current()) + " in number");
    return false;
  }

  unsigned char c = current();
  const bool negative = m_text[start] == '-';
  const std::size_t digits = m_pos - start - (negative ? 1 : 0);
  if (c != '.' && c != 'e' && c != 'E' && digits <= 19) {
    // Up to 19 digits fit in an unsigned 64-bit accumulator; only values
    // within the signed range stay integers, the others become doubles.
    std::uint64_t magnitude = 0;
    for (const char *p = m_text + m_pos - digits, *end = m_text + m_pos; p < end; ++p)
      magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
    if (magnitude <= limit) {
      number.integer =
          negative ? -static_cast<long long>(magnitude - 1) - 1 : static_cast<long long>(magnitude);
      number.form = number.integer >= std::numeric_limits<int>::min() &&
                            number.integer <= std::numeric_limits<int>::max()
                        ? JsonNumber::int32
                        : JsonNumber::int64;
      return true;
    }
  }

  if (c == '.') {
    ++m_pos;
    if (!is_digit(current())) {
      fail("at least one digit required in fractional part");
      return false;
    }
    while (is_digit(current())) ++m_pos;
  }
  c = current();
  if (c == 'e' || c == 'E') {
    ++m_pos;
    if (current() == '+' || current() == '-') ++m_pos;
    if (!is_digit(current())) {
      fail("at least one digit required in exponent");
      return false;
    }
    while (is_digit(current())) ++m_pos;
  }
  number.form = JsonNumber::real;
  number.real_value = read_double(m_text + start, m_text + m_pos);
  return true;
}

// A string without escapes (nearly all of
// them) is made in one piece at its final size; otherwise the room its text
// takes is reserved, which the decoded bytes never exceed, and runs of
// plain bytes are appended in one go.
std::string JsonPullReader::parse_string() {
  const unsigned char* const base = reinterpret_cast<const unsigned char*>(m_text);
  const unsigned char* const end = base + m_size;
  const unsigned char* p = find_special(base + m_pos, end, false);
  if (p < end && *p == '"') {
    std::string out(m_text + m_pos, static_cast<std::size_t>(p - base) - m_pos);
    m_pos = static_cast<std::size_t>(p - base) + 1;
    return out;
  }
  std::string out;
  while (p < end && *p == '\\') p = find_special(end - p > 2 ? p + 2 : end, end, false);
  out.reserve(static_cast<std::size_t>(p - base) - m_pos);
  long pending = -1;  // a \u code point not yet written, kept to pair surrogates
  for (;;) {
    std::size_t run = m_pos;
    m_pos = static_cast<std::size_t>(find_special(base + m_pos, base + m_size, false) - base);
    while (m_pos < m_size && plain_table.plain[static_cast<unsigned char>(m_text[m_pos])]) ++m_pos;
    if (m_pos > run) {
      append_utf8(pending, out);
      pending = -1;
      out.append(m_text + run, m_pos - run);
    }
    if (at_end()) {
      fail("unexpected end of input in string");
      return out;
    }
    unsigned char ch = static_cast<unsigned char>(m_text[m_pos++]);
    if (ch == '"') {
      append_utf8(pending, out);
      return out;
    }
    if (ch < 0x20) {
      fail("unescaped " + describe(ch) + " in string");
      return out;
    }
    // A backslash.
    if (at_end()) {
      fail("unexpected end of input in string");
      return out;
    }
    ch = static_cast<unsigned char>(m_text[m_pos++]);
    if (ch == 'u') {
      std::size_t available = std::min<std::size_t>(4, m_size - m_pos);
      const char* esc = m_text + m_pos;
      bool good = available == 4;
      for (std::size_t k = 0; good && k < 4; ++k) good = is_hex_digit(esc[k]);
      if (!good) {
        fail("bad \\u escape: " + std::string(esc, available));
        return out;
      }
      long cp = 0;
      for (std::size_t k = 0; k < 4; ++k) cp = (cp << 4) | hex_value(esc[k]);
      if (pending >= 0xD800 && pending <= 0xDBFF && cp >= 0xDC00 && cp <= 0xDFFF) {
        append_utf8((((pending - 0xD800) << 10) | (cp - 0xDC00)) + 0x10000, out);
        pending = -1;
      } else {
        append_utf8(pending, out);
        pending = cp;
      }
      m_pos += 4;
      continue;
    }
    append_utf8(pending, out);
    pending = -1;
    switch (ch) {
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case '"':
      case '\\':
      case '/': out.push_back(static_cast<char>(ch)); break;
      default: fail("invalid escape character " + describe(ch)); return out;
    }
  }
}

// Called after the opening bracket.
Json JsonReader::parse_array(int depth) {
  const std::size_t mark = m_items.size();
  unsigned char ch = get_next_token();
  if (ch == ']') return make<JsonArray>(JsonList());
  for (;;) {
    --m_pos;
    m_items.push_back(parse_json(depth + 1));
    if (m_failed) return Json();
    ch = get_next_token();
    if (ch == ']') break;
    if (ch != ',') {
      fail("expected ',' in list, got " + describe(ch));
      return Json();
    }
    get_next_token();
  }
  JsonList items(std::make_move_iterator(m_items.begin() + mark),
                 std::make_move_iterator(m_items.end()));
  m_items.resize(mark);
  return make<JsonArray>(std::move(items));
}

// Called after the opening quote of a key; false on failure. A key without
// escapes is left in the text.
bool JsonReader::parse_key(ParsedKey& member) {
  const unsigned char* const base = reinterpret_cast<const unsigned char*>(m_text);
  const unsigned char* const end = base + m_size;
  const unsigned char* p = find_special(base + m_pos, end, false);
  if (p < end && *p == '"') {
    member.key = m_text + m_pos;
    member.size = static_cast<std::size_t>(p - base) - m_pos;
    member.prefix = key_prefix(member.key, member.size);
    m_pos = static_cast<std::size_t>(p - base) + 1;
    return true;
  }
  std::string key = parse_string();
  if (m_failed) return false;
  member.key = nullptr;
  member.size = m_decoded.size();
  member.prefix = key_prefix(key.data(), key.size());
  m_decoded.push_back(std::move(key));
  return true;
}

// Called after the opening brace.
Json JsonReader::parse_object(int depth) {
  const std::size_t mark = m_members.size();
  const std::size_t decoded_mark = m_decoded.size();
  unsigned char ch = get_next_token();
  if (ch == '}') return make<JsonObject>(JsonMap());
  for (;;) {
    if (ch != '"') {
      fail("expected '\"' in object, got " + describe(ch));
      return Json();
    }
    ParsedKey name;
    if (!parse_key(name)) return Json();
    ch = get_next_token();
    if (ch != ':') {
      fail("expected ':' in object, got " + describe(ch));
      return Json();
    }
    Json value = parse_json(depth + 1);
    if (m_failed) return Json();
    m_members.push_back(ParsedMember{name, std::move(value)});
    ch = get_next_token();
    if (ch == '}') break;
    if (ch != ',') {
      fail("expected ',' in object, got " + describe(ch));
      return Json();
    }
    ch = get_next_token();
  }
  JsonMap members =
      JsonMapBuilder::build(m_members.data() + mark, m_members.size() - mark, m_decoded, m_order);
  m_members.resize(mark);
  m_decoded.resize(decoded_mark);
  return make<JsonObject>(std::move(members));
}

// ---- Reading value by value. The checks and messages are those of
// JsonReader's parse_json, parse_array and parse_object.

JsonPullReader::Kind JsonPullReader::next_value() {
  if (m_failed) return Kind::none;
  if (m_depth > max_nesting_depth) {
    fail("exceeded maximum nesting depth");
    return Kind::none;
  }
  unsigned char ch = get_next_token();
  if (m_failed) return Kind::none;
  if (ch == '-' || is_digit(ch)) {
    --m_pos;
    return Kind::number;
  }
  switch (ch) {
    case 't': m_boolean = true; return expect_literal("true", 4) ? Kind::boolean : Kind::none;
    case 'f': m_boolean = false; return expect_literal("false", 5) ? Kind::boolean : Kind::none;
    case 'n': return expect_literal("null", 4) ? Kind::null : Kind::none;
    case '"': return Kind::string;
    case '{':
    case '[':
      ++m_depth;
      m_first = true;
      return ch == '{' ? Kind::object : Kind::array;
  }
  fail("expected value, got " + describe(ch));
  return Kind::none;
}

std::string JsonPullReader::read_string() {
  if (m_failed) return std::string();
  return parse_string();
}

JsonNumber JsonPullReader::read_number() {
  JsonNumber number;
  if (!m_failed) scan_number(number);
  return number;
}

bool JsonPullReader::next_member(std::string_view& key) {
  if (m_failed) return false;
  unsigned char ch = get_next_token();
  if (ch == '}' && !m_failed) {
    close_container();
    return false;
  }
  if (!m_first) {
    if (ch != ',') {
      fail("expected ',' in object, got " + describe(ch));
      return false;
    }
    ch = get_next_token();
  }
  m_first = false;
  if (ch != '"') {
    fail("expected '\"' in object, got " + describe(ch));
    return false;
  }
  const unsigned char* const base = reinterpret_cast<const unsigned char*>(m_text);
  const unsigned char* const end = base + m_size;
  const unsigned char* p = find_special(base + m_pos, end, false);
  if (p < end && *p == '"') {
    key = std::string_view(m_text + m_pos, static_cast<std::size_t>(p - base) - m_pos);
    m_pos = static_cast<std::size_t>(p - base) + 1;
  } else {
    m_key = parse_string();
    if (m_failed) return false;
    key = m_key;
  }
  ch = get_next_token();
  if (ch != ':') {
    fail("expected ':' in object, got " + describe(ch));
    return false;
  }
  return true;
}

bool JsonPullReader::next_item() {
  if (m_failed) return false;
  unsigned char ch = get_next_token();
  if (ch == ']' && !m_failed) {
    close_container();
    return false;
  }
  if (m_first) {
    m_first = false;
    --m_pos;
    return !m_failed;
  }
  if (ch != ',') {
    fail("expected ',' in list, got " + describe(ch));
    return false;
  }
  return true;
}

void JsonPullReader::skip(Kind kind) {
  switch (kind) {
    case Kind::string: read_string(); break;
    case Kind::number: read_number(); break;
    case Kind::object: {
      std::string_view key;
      while (next_member(key)) skip_value();
      break;
    }
    case Kind::array:
      while (next_item()) skip_value();
      break;
    case Kind::none:
    case Kind::null:
    case Kind::boolean: break;
  }
}

void JsonPullReader::skip_value() { skip(next_value()); }

bool JsonPullReader::finish() {
  consume_garbage();
  if (m_failed) return false;
  if (!at_end()) {
    fail("unexpected trailing " + describe(current()));
    return false;
  }
  return true;
}

Json from_text(const std::string& text, std::string& err, JsonSyntax syntax) {
  JsonReader reader(text, err, syntax);
  Json result = reader.parse_json(0);
  reader.consume_garbage();
  if (reader.failed()) return Json();
  if (!reader.at_end()) {
    reader.fail("unexpected trailing " + describe(reader.current()));
    return Json();
  }
  return result;
}

JsonList from_text_many(const std::string& text, std::size_t& stop, std::string& err,
                        JsonSyntax syntax) {
  JsonReader reader(text, err, syntax);
  JsonList values;
  stop = 0;
  while (!reader.at_end() && !reader.failed()) {
    values.push_back(reader.parse_json(0));
    reader.consume_garbage();
    if (!reader.failed()) stop = reader.position();
  }
  return values;
}

}  // namespace tidejson
