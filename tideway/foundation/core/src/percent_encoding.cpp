// The URL percent-encoder.
#include "engine_foundation/percent_encoding.h"

namespace engine_foundation {

namespace {

// Explicit ranges keep the result independent of the C locale, unlike isalnum.
bool is_unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

std::string percent_encode(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string encoded;
  // Worst case: every byte becomes three characters.
  encoded.reserve(text.size() * 3);
  for (char c : text) {
    // Where char is signed, a byte such as 0xc3 would be negative and its shift would index before
    // kHex; unsigned, it gives "%c3".
    const unsigned char byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      encoded.push_back(static_cast<char>(byte));
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 0x0f]);
    }
  }
  return encoded;
}

}  // namespace engine_foundation
