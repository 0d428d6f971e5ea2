// The text form of JSON values. A JsonWriter walks a whole document: it
// dispatches on each value's class without a virtual call and gathers the
// text in a local buffer that goes into the output string in large appends.
// Numbers are formatted by our own code and std::to_chars, never printf, so
// the output never depends on the C locale.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "tidejson/json.h"
#include "tidejson/value.h"
#include "byte_scan.h"

namespace tidejson {

namespace {

// How many items ahead the container writers prefetch. Values live apart
// from the list or map that holds them, and a long string's bytes or a
// container's items live apart again, so the writers ask in two stages:
// `far` items ahead for the value itself, `near` items ahead (when the value
// has arrived) for what it points at. That hides most of the wait for memory
// on large documents.
constexpr std::size_t far = 8;
constexpr std::size_t near = 4;
// The most bytes of one string or item array asked for ahead.
constexpr std::size_t max_prefetch = 1024;

// For each byte: 0 copied as is, 1 escaped, 2 the lead byte of U+2028/U+2029.
struct EscapeTable {
  unsigned char kind[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 0x20; ++c) kind[c] = 1;
    kind[static_cast<unsigned char>('"')] = 1;
    kind[static_cast<unsigned char>('\\')] = 1;
    kind[0xE2] = 2;
  }
};
constexpr EscapeTable escape_table;

// Whether a key of at most max_piece bytes needs no escaping. Keys are
// short, so a byte at a time through the table beats the block scan.
bool plain_key(const unsigned char* p, std::size_t n) {
  unsigned char any = 0;
  for (std::size_t i = 0; i < n; ++i) any |= escape_table.kind[p[i]];
  return any == 0;
}

// The end of the leading run of p..end that needs no escaping.
const unsigned char* plain_end(const unsigned char* p, const unsigned char* end) {
  return find_special(p, end, true);
}

#if defined(__SIZEOF_INT128__)
struct PowersOfTen {
  unsigned __int128 value[23] = {};
  constexpr PowersOfTen() {
    value[0] = 1;
    for (int i = 1; i < 23; ++i) value[i] = value[i - 1] * 10;
  }
};
constexpr PowersOfTen powers_of_ten;

// "%.17g" of a double whose magnitude lies in [1e-5, 1e17), where nearly all
// the doubles of real documents lie, worked out exactly in 128-bit integers:
// with d = m * 2^e and X its decimal exponent, printf's seventeen digits are
// d * 10^(16 - X) rounded half to even, and that product is m * 10^(16 - X)
// shifted by e, which fits. Returns nullptr for other doubles, which take the
// general conversion.
char* write_double_exact(char* p, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const int e2 = biased - 1023;  // floor(log2 |d|)
  if (biased == 0 || e2 < -17 || e2 > 55) return nullptr;
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = e2 - 52;  // |d| = m * 2^e
  // floor(e2 * log10 2): X or X - 1.
  int x = e2 >= 0 ? (e2 * 78913) >> 18 : -((-e2 * 78913 + (1 << 18) - 1) >> 18);
  if (x < -6) return nullptr;

  using u128 = unsigned __int128;
  constexpr std::uint64_t ten16 = 10000000000000000ULL;
  constexpr std::uint64_t ten17 = 100000000000000000ULL;
  // |d| * 10^k truncated, and whether the dropped part is above, at or below
  // one half (1, 0, -1).
  auto scaled = [&](int k, int& half) -> std::uint64_t {
    const u128 product = static_cast<u128>(m) * powers_of_ten.value[k];
    if (e >= 0) {
      half = -1;
      return static_cast<std::uint64_t>(product << e);
    }
    const int shift = -e;
    const u128 q = product >> shift;
    const u128 rest = product - (q << shift);
    const u128 mid = static_cast<u128>(1) << (shift - 1);
    half = rest > mid ? 1 : rest == mid ? 0 : -1;
    return static_cast<std::uint64_t>(q);
  };
  int half;
  std::uint64_t q = scaled(16 - x, half);
  if (q >= ten17) {
    ++x;
    q = scaled(16 - x, half);
  }
  if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
  if (q == ten17) {
    q = ten16;
    ++x;
  }
  if (x < -5) return nullptr;

  char digits[17];
  std::to_chars(digits, digits + sizeof digits, q);
  std::size_t count = sizeof digits;  // without the trailing zeros
  while (count > 1 && digits[count - 1] == '0') --count;

  if (bits >> 63) *p++ = '-';
  if (x < -4 || x >= 17) {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = '.';
      std::memcpy(p, digits + 1, count - 1);
      p += count - 1;
    }
    *p++ = 'e';
    *p++ = x < 0 ? '-' : '+';
    const int magnitude = x < 0 ? -x : x;
    *p++ = static_cast<char>('0' + magnitude / 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  } else if (x >= 0) {
    const std::size_t whole = static_cast<std::size_t>(x) + 1;
    std::memcpy(p, digits, whole);
    p += whole;
    if (count > whole) {
      *p++ = '.';
      std::memcpy(p, digits + whole, count - whole);
      p += count - whole;
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int k = -1; k > x; --k) *p++ = '0';
    std::memcpy(p, digits, count);
    p += count;
  }
  return p;
}
#endif

}  // namespace

namespace {

// Where to_text gathers a document's text that outgrows the writer's buffer,
// before it copies it into a string of the exact size: one per thread, kept
// between calls unless it grew beyond max_kept bytes. A text gathered
// straight into the new string would grow it step by step, copying it and
// faulting in fresh pages at each step.
struct TextScratch {
  std::string text;
  bool busy = false;

  static constexpr std::size_t max_kept = std::size_t{1} << 20;
};

TextScratch& thread_scratch() {
  thread_local TextScratch scratch;
  return scratch;
}

}  // namespace

class JsonWriter {
 public:
  // Appends to out.
  explicit JsonWriter(std::string& out) : m_out(&out) {}
  // Gathers a new text, for take_text().
  JsonWriter() = default;
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter() {
    if (m_scratch != nullptr) {
      m_scratch->text.clear();
      m_scratch->busy = false;
    } else if (m_out != nullptr) {
      flush();
    }
  }

  void value(const JsonValue& v);

  // The text gathered since the writer was made without a string.
  std::string take_text() {
    if (m_out == nullptr) return std::string(m_buf, m_used);
    flush();
    if (m_scratch == nullptr) return std::move(*m_own);
    std::string text;
    if (m_scratch->text.capacity() > TextScratch::max_kept) {
      text = std::move(m_scratch->text);
      m_scratch->text = std::string();
    } else {
      text.assign(m_scratch->text);
    }
    return text;
  }

 private:
  using Class = JsonValue::Class;

  template <Json::Type tag, typename T>
  static const T& held(const JsonValue& v) {
    return static_cast<const Value<tag, T>&>(v).m_value;
  }
  static const JsonValue& of(const Json& json) { return *json.m_ptr; }
  static void prefetch(const Json& json) { __builtin_prefetch(json.m_ptr.get()); }
  // Up to max_prefetch bytes from p on, a cache line at a time.
  static void prefetch_bytes(const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    n = std::min(n, max_prefetch);
    for (std::size_t k = 0; k < n; k += 64) __builtin_prefetch(c + k);
  }
  static void prefetch_inside(const Json& json) {
    const JsonValue& v = of(json);
    switch (v.m_class) {
      case Class::string_value: {
        const std::string& s = held<Json::string_type, std::string>(v);
        prefetch_bytes(s.data(), s.size());
        return;
      }
      case Class::array_value: {
        const JsonList& items = held<Json::array_type, JsonList>(v);
        prefetch_bytes(items.data(), items.size() * sizeof(Json));
        return;
      }
      case Class::object_value: {
        const JsonMap& members = held<Json::object_type, JsonMap>(v);
        if (!members.empty())
          prefetch_bytes(&*members.begin(), members.size() * sizeof(JsonMap::value_type));
        return;
      }
      default: return;
    }
  }
  // The first items of a container, which the loop's own prefetches do not
  // reach in time.
  template <typename It, typename Get>
  static void prefetch_first(It first, It last, Get get) {
    for (std::size_t k = 0; k < far && first != last; ++k, ++first) prefetch(get(*first));
  }

  void flush() {
    if (m_out == nullptr) start_spill();
    m_out->append(m_buf, m_used);
    m_used = 0;
  }
  // The first flush of a new text: it goes on in this thread's scratch
  // string, or in a string of the writer's own when that is taken.
  void start_spill() {
    TextScratch& scratch = thread_scratch();
    if (scratch.busy) {
      m_own = std::make_unique<std::string>();
      m_out = m_own.get();
      return;
    }
    scratch.busy = true;
    m_scratch = &scratch;
    m_out = &scratch.text;
  }
  // Room for n (at most max_piece) bytes at the end of the buffer; commit()
  // then says how many were written.
  char* reserve(std::size_t n) {
    if (sizeof m_buf - m_used < n) flush();
    return m_buf + m_used;
  }
  void commit(char* end) { m_used = static_cast<std::size_t>(end - m_buf); }
  void put(char c) {
    if (m_used == sizeof m_buf) flush();
    m_buf[m_used++] = c;
  }
  void put(const char* p, std::size_t n) {
    if (sizeof m_buf - m_used < n) {
      flush();
      if (n > sizeof m_buf / 2) {
        m_out->append(p, n);
        return;
      }
    }
    std::memcpy(m_buf + m_used, p, n);
    m_used += n;
  }
  void put(const unsigned char* p, const unsigned char* end) {
    put(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
  }

  template <typename Number>
  void integer(Number n) {
    char* p = reserve(max_piece);
    commit(std::to_chars(p, p + max_piece, n).ptr);
  }
  void number(double d);
  void string(const std::string& s);
  void escape(unsigned char c);
  void array(const JsonList& items);
  void object(const JsonMap& members);

  static constexpr std::size_t max_piece = 80;

  std::string* m_out = nullptr;
  TextScratch* m_scratch = nullptr;
  std::unique_ptr<std::string> m_own;
  std::size_t m_used = 0;
  char m_buf[8192];
};

void JsonWriter::value(const JsonValue& v) {
  switch (v.m_class) {
    case Class::null_value: put("null", 4); return;
    case Class::bool_value:
      if (held<Json::bool_type, bool>(v))
        put("true", 4);
      else
        put("false", 5);
      return;
    case Class::int_value: integer(held<Json::number_type, int>(v)); return;
    case Class::int64_value: integer(held<Json::number_type, long long>(v)); return;
    case Class::double_value: number(held<Json::number_type, double>(v)); return;
    case Class::string_value: string(held<Json::string_type, std::string>(v)); return;
    case Class::array_value: array(held<Json::array_type, JsonList>(v)); return;
    case Class::object_value: object(held<Json::object_type, JsonMap>(v)); return;
  }
}

void JsonWriter::number(double d) {
  if (!std::isfinite(d)) {
    put("null", 4);
    return;
  }
  // Seventeen significant digits always read back as the same double; the
  // text is that of printf "%.17g" in the C locale.
  char* p = reserve(max_piece);
#if defined(__SIZEOF_INT128__)
  if (char* end = write_double_exact(p, d)) {
    commit(end);
    return;
  }
#endif
  commit(std::to_chars(p, p + max_piece, d, std::chars_format::general, 17).ptr);
}

void JsonWriter::escape(unsigned char c) {
  switch (c) {
    case '\\': put("\\\\", 2); return;
    case '"': put("\\\"", 2); return;
    case '\b': put("\\b", 2); return;
    case '\f': put("\\f", 2); return;
    case '\n': put("\\n", 2); return;
    case '\r': put("\\r", 2); return;
    case '\t': put("\\t", 2); return;
  }
  static const char hex[] = "0123456789abcdef";
  char buf[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
  put(buf, sizeof buf);
}

// Runs of plain bytes go out in one piece; only the bytes that need it are
// looked at one by one.
void JsonWriter::string(const std::string& s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* end = p + s.size();
  put('"');
  for (;;) {
    const unsigned char* run = p;
    p = plain_end(p, end);
    put(run, p);
    if (p == end) break;
    if (escape_table.kind[*p] == 2) {
      // E2 80 A8 and E2 80 A9 (line and paragraph separator) break
      // JavaScript string literals, so they are escaped too.
      if (end - p >= 3 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9)) {
        put(p[2] == 0xA8 ? "\\u2028" : "\\u2029", 6);
        p += 3;
      } else {
        put(static_cast<char>(*p++));
      }
      continue;
    }
    escape(*p++);
  }
  put('"');
}

void JsonWriter::array(const JsonList& items) {
  put('[');
  const std::size_t n = items.size();
  prefetch_first(items.begin(), items.end(), [](const Json& j) -> const Json& { return j; });
  for (std::size_t i = 0; i < n; ++i) {
    if (i + far < n) prefetch(items[i + far]);
    if (i + near < n) prefetch_inside(items[i + near]);
    if (i != 0) put(", ", 2);
    value(of(items[i]));
  }
  put(']');
}

void JsonWriter::object(const JsonMap& members) {
  put('{');
  bool first = true;
  const auto last = members.end();
  prefetch_first(members.begin(), last,
                 [](const JsonMap::value_type& m) -> const Json& { return m.second; });
  for (auto it = members.begin(); it != last; ++it) {
    const auto left = static_cast<std::size_t>(last - it);
    if (left > far) prefetch((it + far)->second);
    if (left > near) prefetch_inside((it + near)->second);
    const std::string& key = it->first;
    const unsigned char* k = reinterpret_cast<const unsigned char*>(key.data());
    // The separator, the quoted key and the colon go straight into the
    // buffer when the key is short and needs no escapes, as nearly every
    // key does.
    if (key.size() <= max_piece - 6 && plain_key(k, key.size())) {
      char* p = reserve(max_piece);
      if (!first) {
        *p++ = ',';
        *p++ = ' ';
      }
      *p++ = '"';
      std::memcpy(p, key.data(), key.size());
      p += key.size();
      *p++ = '"';
      *p++ = ':';
      *p++ = ' ';
      commit(p);
    } else {
      if (!first) put(", ", 2);
      string(key);
      put(": ", 2);
    }
    first = false;
    value(of(it->second));
  }
  put('}');
}

void write_value(const JsonValue& value, std::string& out) {
  JsonWriter writer(out);
  writer.value(value);
}

void Json::write_to(std::string& out) const { write_value(*m_ptr, out); }

std::string Json::to_text() const {
  JsonWriter writer;
  writer.value(*m_ptr);
  return writer.take_text();
}

}  // namespace tidejson
