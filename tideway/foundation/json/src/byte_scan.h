// Scanning over string bytes, shared by the writer and the parser: most
// string bytes need no attention, so they are skipped sixteen (SSE2) or
// eight (a 64-bit word) at a time, and the first byte of interest is found
// from the block's mask instead of byte by byte.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// backslash, and, when also_e2, no 0xE2 byte; stops before end - 7. Where
// words are little-endian it stops right at the first such byte of the word
// that holds one: the lowest flag of the tests above always marks a byte
// that matches (a false flag needs a borrow from a matching byte below it).
inline const unsigned char* skip_plain_words(const unsigned char* p, const unsigned char* end,
                                             bool also_e2) {
  while (end - p >= 8) {
    std::uint64_t word = load_word(p);
    std::uint64_t special = has_byte_below(word, 0x20) | has_byte(word, '"') | has_byte(word, '\\');
    if (also_e2) special |= has_byte(word, 0xE2);
    if (special) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      p += __builtin_ctzll(special) >> 3;
#endif
      break;
    }
    p += 8;
  }
  return p;
}

// The first control byte, quote or backslash (and, when also_e2, 0xE2 byte)
// of [p, end), or end when there is none. Sixteen bytes at a time where SSE2
// is there, then words; a last part shorter than a word is read as the last
// word of the range, whose bytes before it are already known to be plain.
inline const unsigned char* find_special(const unsigned char* p, const unsigned char* end,
                                         bool also_e2) {
  const unsigned char* const start = p;
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i e2 = _mm_set1_epi8(static_cast<char>(0xE2));
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, below), v),
                     _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
    if (also_e2) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, e2));
    if (int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  p = skip_plain_words(p, end, also_e2);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (end - p < 8 && end - start >= 8) {
    const unsigned char* last = end - 8;
    std::uint64_t word = load_word(last);
    std::uint64_t special = has_byte_below(word, 0x20) | has_byte(word, '"') | has_byte(word, '\\');
    if (also_e2) special |= has_byte(word, 0xE2);
    return special ? last + (__builtin_ctzll(special) >> 3) : end;
  }
#endif
  for (; p < end; ++p) {
    unsigned char c = *p;
    if (c < 0x20 || c == '"' || c == '\\' || (also_e2 && c == 0xE2)) break;
  }
  return p;
}

}  // namespace tidejson
