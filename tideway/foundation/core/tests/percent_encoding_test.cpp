#include <gtest/gtest.h>

#include <string>

#include "engine_foundation/percent_encoding.h"

namespace engine_foundation {
namespace {

TEST(PercentEncode, KeepsUnreservedBytesAndEncodesTheRestInLowerCase) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b/c", "a%20b%2fc"},
      {"?&=+%#", "%3f%26%3d%2b%25%23"},
      {std::string("\0\x1f\x7f", 3), "%00%1f%7f"},
      {"\xc3\xa9\xff", "%c3%a9%ff"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percent_encode(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace engine_foundation
