// The text form of JSON values. Numbers go through std::to_chars, so the
// output never depends on the C locale.
#include <charconv>
#include <cmath>
#include <cstring>

#include "tidejson/json.h"
#include "tidejson/value.h"
#include "byte_scan.h"

namespace tidejson {

namespace {

template <typename Number>
void write_integer(Number value, std::string& out) {
  char buf[24];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

// How many items ahead the container writers prefetch.
constexpr std::ptrdiff_t lookahead = 4;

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

void write_escape(unsigned char c, std::string& out) {
  switch (c) {
    case '\\': out.append("\\\\", 2); return;
    case '"': out.append("\\\"", 2); return;
    case '\b': out.append("\\b", 2); return;
    case '\f': out.append("\\f", 2); return;
    case '\n': out.append("\\n", 2); return;
    case '\r': out.append("\\r", 2); return;
    case '\t': out.append("\\t", 2); return;
  }
  static const char hex[] = "0123456789abcdef";
  char buf[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
  out.append(buf, sizeof buf);
}

// Copies runs of plain bytes in one go; only the bytes that need it are
// looked at one by one.
void write_string(const std::string& value, std::string& out) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(value.data());
  const unsigned char* end = p + value.size();
  const unsigned char* run = p;
  if (value.size() <= 62) {
    // Short strings with nothing to escape go out, quotes included, in one
    // append.
    const unsigned char* q = skip_plain_words(p, end, true);
    while (q < end && escape_table.kind[*q] == 0) ++q;
    if (q == end) {
      char buf[64];
      buf[0] = '"';
      std::memcpy(buf + 1, value.data(), value.size());
      buf[value.size() + 1] = '"';
      out.append(buf, value.size() + 2);
      return;
    }
  }
  out.push_back('"');
  for (;;) {
    p = skip_plain_words(p, end, true);
    while (p < end && escape_table.kind[*p] == 0) ++p;
    if (p == end) break;
    unsigned char kind = escape_table.kind[*p];
    if (kind == 2) {
      // E2 80 A8 and E2 80 A9 (line and paragraph separator) break
      // JavaScript string literals, so they are escaped too.
      if (end - p >= 3 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9)) {
        out.append(reinterpret_cast<const char*>(run), p - run);
        out.append(p[2] == 0xA8 ? "\\u2028" : "\\u2029", 6);
        p += 3;
        run = p;
      } else {
        ++p;
      }
      continue;
    }
    out.append(reinterpret_cast<const char*>(run), p - run);
    write_escape(*p, out);
    ++p;
    run = p;
  }
  out.append(reinterpret_cast<const char*>(run), p - run);
  out.push_back('"');
}

}  // namespace

template <>
void Value<Json::null_type, std::nullptr_t>::write_to(std::string& out) const {
  out.append("null", 4);
}

template <>
void Value<Json::number_type, double>::write_to(std::string& out) const {
  if (!std::isfinite(m_value)) {
    out.append("null", 4);
    return;
  }
  // Seventeen significant digits always read back as the same double; the
  // text is that of printf "%.17g" in the C locale.
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, m_value, std::chars_format::general, 17);
  out.append(buf, result.ptr);
}

template <>
void Value<Json::number_type, int>::write_to(std::string& out) const {
  write_integer(m_value, out);
}

template <>
void Value<Json::number_type, long long>::write_to(std::string& out) const {
  write_integer(m_value, out);
}

template <>
void Value<Json::bool_type, bool>::write_to(std::string& out) const {
  if (m_value)
    out.append("true", 4);
  else
    out.append("false", 5);
}

template <>
void Value<Json::string_type, std::string>::write_to(std::string& out) const {
  write_string(m_value, out);
}

template <>
void Value<Json::array_type, JsonList>::write_to(std::string& out) const {
  out.push_back('[');
  const std::size_t n = m_value.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Values live apart from the list that holds them; asking for the next
    // ones early hides most of the wait for memory on large documents.
    if (i + lookahead < n) __builtin_prefetch(m_value[i + lookahead].m_ptr.get());
    if (i != 0) out.append(", ", 2);
    m_value[i].write_to(out);
  }
  out.push_back(']');
}

// Whether key can be written as it is, between quotes.
bool plain_key(const std::string& key) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key.data());
  const unsigned char* end = p + key.size();
  p = skip_plain_words(p, end, true);
  while (p < end && escape_table.kind[*p] == 0) ++p;
  return p == end;
}

template <>
void Value<Json::object_type, JsonMap>::write_to(std::string& out) const {
  out.push_back('{');
  bool first = true;
  const auto last = m_value.end();
  for (auto it = m_value.begin(); it != last; ++it) {
    const auto& [key, value] = *it;
    if (last - it > lookahead) __builtin_prefetch((it + lookahead)->second.m_ptr.get());
    // The separator, the quoted key and the colon go out in one append when
    // the key is short and needs no escapes, as nearly every key does.
    char prefix[72];
    if (key.size() <= 64 && plain_key(key)) {
      char* p = prefix;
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
      out.append(prefix, static_cast<std::size_t>(p - prefix));
    } else {
      if (!first) out.append(", ", 2);
      write_string(key, out);
      out.append(": ", 2);
    }
    first = false;
    value.write_to(out);
  }
  out.push_back('}');
}

void Json::write_to(std::string& out) const { m_ptr->write_to(out); }

std::string Json::to_text() const {
  std::string out;
  m_ptr->write_to(out);
  return out;
}

}  // namespace tidejson
