// The UTF-8 / UTF-16 transcoder on its own.
#include "jnikit/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf8ToUtf16, DecodesWellFormedAndReplacesMalformedSequences) {
  const Utf8Case cases[] = {
      {"ascii", "feed", u"feed"},
      {"empty", "", u""},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"stops at nul", std::string("ab\0cd", 5), u"ab"},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"invalid lead", "\xFF", u"\uFFFD"},
      {"truncated tail", "a\xE2\x82", u"a\uFFFD"},
      {"broken sequence keeps next byte", "\xE2\x82z", u"\uFFFDz"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"largest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jnikit::utf8_to_utf16(c.utf8.data(), c.utf8.size()), c.utf16) << c.name;
  }
}

TEST(Utf16ToUtf8, EncodesPairsAndReplacesUnpairedSurrogates) {
  const Utf8Case cases[] = {
      {"ascii", "feed", u"feed"},
      {"empty", "", u""},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"lone high", "x\xEF\xBF\xBDy", u"x\xD83Dy"},
      {"lone low", "\xEF\xBF\xBD", u"\xDE00"},
      {"high at end", "a\xEF\xBF\xBD", u"a\xD83D"},
      {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jnikit::utf16_to_utf8(c.utf16.data(), c.utf16.size()), c.utf8) << c.name;
  }
}

}  // namespace
