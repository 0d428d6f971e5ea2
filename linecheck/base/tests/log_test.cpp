/*
 * Checks the error line that log_failure writes: the formatted text, then the errno number, its
 * strerror text and the caller's number, each in brackets, and a newline. Overlong text is
 * shortened so that this tail survives whole.
 */
#include "base/log.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "platform/host/testing/log_capture.h"

TEST(LogFailure, AppendsTheErrnoTailToTheFormattedText) {
  hosttest::LogCapture log;
  log_failure(ENOENT, 42, "%s: open %s failed.", "write_bin", "/productinfo/x");
  log_failure(EPERM, 2, "%s: peer has uid %d", "detect_modem_control", 2000);
  auto lines = log.lines();
  ASSERT_EQ(2u, lines.size()) << log.dump();
  EXPECT_EQ(ANDROID_LOG_ERROR, lines[0].priority);
  EXPECT_EQ(FACTORY_LOG_TAG, lines[0].tag);
  EXPECT_EQ("write_bin: open /productinfo/x failed.[" + std::to_string(ENOENT) + "][" +
                strerror(ENOENT) + "][42]\n",
            lines[0].message);
  EXPECT_EQ("detect_modem_control: peer has uid 2000[" + std::to_string(EPERM) + "][" +
                strerror(EPERM) + "][2]\n",
            lines[1].message);
}

TEST(LogFailure, KeepsTheTailWhenTheTextIsCut) {
  hosttest::LogCapture log;
  std::string path(3000, 'p');
  log_failure(EIO, 7, "%s: open %s failed", "f", path.c_str());
  auto lines = log.lines();
  ASSERT_EQ(1u, lines.size());
  std::string tail = "[" + std::to_string(EIO) + "][" + strerror(EIO) + "][7]\n";
  const std::string& m = lines[0].message;
  // Must hold before the substr below, whose unsigned start would otherwise wrap around and throw.
  ASSERT_GT(m.size(), tail.size());
  EXPECT_EQ(tail, m.substr(m.size() - tail.size()));
  EXPECT_LE(m.size(), 1023u);
  EXPECT_EQ(0, m.compare(0, 6, "f: ope"));

  // A cut inside a character drops the whole character.
  log.clear();
  std::string wide;
  while (wide.size() < 1100) wide += "\xE4\xB8\xAD";
  // The tail is the same each time, so pads of 0, 1 and 2 bytes shift the three-byte characters
  // against a fixed limit, and two of the three rounds would cut inside one.
  for (size_t pad = 0; pad < 3; pad++) {
    log_failure(EIO, 7, "%s%s", std::string(pad, 'a').c_str(), wide.c_str());
  }
  for (const auto& l : log.lines()) {
    std::string text = l.message.substr(0, l.message.size() - tail.size());
    size_t pad = text.find_first_not_of('a');
    // Past the padding, only whole three-byte characters may remain.
    EXPECT_EQ(0u, (text.size() - pad) % 3) << text.size();
    EXPECT_EQ(tail, l.message.substr(text.size()));
  }
}
