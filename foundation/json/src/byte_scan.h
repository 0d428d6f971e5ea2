// Word-at-a-time scanning over string bytes, shared by the writer and the
// parser: most string bytes need no attention, so they are skipped eight at
// a time and only a word that holds a byte of interest is looked at byte by
// byte.
#pragma once

#include <cstdint>
#include <cstring>

namespace tidejson {

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t highs = 0x8080808080808080ULL;

// Non-zero when some byte of word is below n (n at most 128).
constexpr std::uint64_t has_byte_below(std::uint64_t word, unsigned n) {
  return (word - ones * n) & ~word & highs;
}

// Non-zero when some byte of word equals b.
constexpr std::uint64_t has_byte(std::uint64_t word, unsigned char b) {
  std::uint64_t x = word ^ (ones * b);
  return (x - ones) & ~x & highs;
}

inline std::uint64_t load_word(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Advances p over whole words that hold no control byte, quote or
// backslash, and, when also_e2, no 0xE2 byte; stops before end - 7.
inline const unsigned char* skip_plain_words(const unsigned char* p, const unsigned char* end,
                                             bool also_e2) {
  while (end - p >= 8) {
    std::uint64_t word = load_word(p);
    std::uint64_t special = has_byte_below(word, 0x20) | has_byte(word, '"') | has_byte(word, '\\');
    if (also_e2) special |= has_byte(word, 0xE2);
    if (special) break;
    p += 8;
  }
  return p;
}

}  // namespace tidejson
