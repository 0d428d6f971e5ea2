// UTF-8 <-> UTF-16 transcoding for the bridge's string conversions.
#include "jnikit/utf.h"

#include <cstdint>

namespace jnikit {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have the bits 10xxxxxx, that is 0x80 to 0xBF.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Code points from U+10000 up become a surrogate pair. U+1F600 less 0x10000 is 0xF600, whose top
// bits 0x3D give 0xD83D and low ten bits 0x200 give 0xDE00.
void append_utf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Each trailing byte carries six bits. U+00E9 splits into 0x03 and 0x29, giving 0xC3 0xA9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::u16string utf8_to_utf16(const char* data, size_t size) {
  std::u16string out;
  // No input byte yields more than one unit, so this reserve is enough for the whole result.
  out.reserve(size);
  const auto* s = reinterpret_cast<const unsigned char*>(data);
  size_t i = 0;
  while (i < size && s[i] != 0) {
    const unsigned char lead = s[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The number of continuation bytes, and the range the first of them
    // must lie in, rule out overlong forms, surrogates and values above
    // U+10FFFF.
    size_t extra;
    unsigned char low = 0x80, high = 0xBF;
    char32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // A byte that cannot lead a sequence (0x80 to 0xC1, 0xF5 to 0xFF) is replaced alone.
      out.push_back(static_cast<char16_t>(kReplacement));
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (size_t k = 0; k < extra; ++k, ++j) {
      // Reading past the end counts as 0, which is out of range, so a truncated sequence ends as
      // malformed.
      const unsigned char c = j < size ? s[j] : 0;
      const bool in_range = k == 0 ? (c >= low && c <= high) : is_continuation(c);
      if (!in_range) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // A malformed sequence is replaced as a whole up to the byte that broke
    // it; that byte starts the next sequence.
    append_utf16(out, ok ? cp : kReplacement);
    i = j;
  }
  return out;
}

// Zero units are converted like others and do not end the text, unlike in utf8_to_utf16.
std::string utf16_to_utf8(const char16_t* data, size_t size) {
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const char16_t u = data[i];
    char32_t cp = u;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < size && data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF) {
        // For 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (data[i + 1] - 0xDC00);
        ++i;
      } else {
        // The unit after an unpaired high surrogate is not consumed; the next round converts it on
        // its own.
        cp = kReplacement;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      cp = kReplacement;
    }
    append_utf8(out, cp);
  }
  return out;
}

}  // namespace jnikit
