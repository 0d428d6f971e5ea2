#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

// "中" is three bytes, "é" two.
TEST(Utf8, PrefixOfNCharactersStopsAtTheEndOfTheText) {
  struct {
    std::string text;
    int n;
    int bytes;
  } cases[] = {
      {"abc", 2, 2},
      {"ab", 5, 2},
      {"", 3, 0},
      {"ab\xE4\xB8\xAD"
       "c",
       3, 5},
      {"\xC3\xA9\xE4\xB8\xAD", 1, 2},
      {"\xC3\xA9\xE4\xB8\xAD", 2, 5},
      {"abc", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_prefix_bytes(c.text.c_str(), c.n), c.bytes) << c.text << " n=" << c.n;
  }
}

TEST(Utf8, CutEndsOnACharacterBoundaryWithinTheLimit) {
  struct {
    std::string text;
    size_t max;
    size_t bytes;
  } cases[] = {
      {"abc", 5, 3},             // shorter than the limit
      {"abc", 3, 3},             // exactly the limit
      {"abcd", 3, 3},            // ASCII cut
      {"ab\xE4\xB8\xAD", 4, 2},  // inside the three-byte character
      {"ab\xE4\xB8\xAD", 3, 2},  // right after its first byte
      {"ab\xE4\xB8\xAD", 5, 5},  // the whole text
      {"ab\xE4\xB8\xAD"
       "d",
       5, 5},                  // just after it
      {"\xE4\xB8\xAD", 2, 0},  // nothing fits
      {"abc", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_cut_bytes(c.text.c_str(), c.max), c.bytes) << c.text << " max=" << c.max;
  }
}
