// Kernel command line: the "modem=" value that makes start-up wait for the
// modem control service.
#include "shell/cmdline.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

// An empty value is still a match: for "a modem= b" the call must return 0 with length 0, while -1
// is kept for text without the key.
TEST(Cmdline, ModemValueEndsAtAnyWhiteSpace) {
  struct {
    const char* text;
    int result;
    const char* value;
  } cases[] = {
      {"console=ttyS1 modem=shutdown androidboot.mode=normal\n", 0, "shutdown"},
      {"console=ttyS1 modem=shutdown\n", 0, "shutdown"},  // the last word
      {"modem=shutdown", 0, "shutdown"},
      {"modem=shutdown\tquiet", 0, "shutdown"},
      {"a modem= b", 0, ""},
      {"modem=other modem=shutdown", 0, "other"},  // only the first counts
      {"console=ttyS1 quiet\n", -1, nullptr},
      {"", -1, nullptr},
  };
  for (const auto& c : cases) {
    const char* value = nullptr;
    size_t len = 0;
    EXPECT_EQ(cmdline_modem_value(c.text, &value, &len), c.result) << c.text;
    if (c.result == 0) {
      // The value is a pointer and a length into the text, so the string is built from both; read
      // as a C string, the first row would run on into " androidboot.mode=normal".
      EXPECT_EQ(std::string(value, len), c.value) << c.text;
    }
  }
}

// The whole word has to match. "shutdownx" is logged with length 9 and gives 0, so a comparison of
// just the first 8 characters would fail here.
TEST(Cmdline, OnlyShutdownAsksForTheModemWait) {
  struct {
    const char* content;  // nullptr: no /proc/cmdline
    int result;
    const char* logged;
  } cases[] = {
      {"console=ttyS1 modem=shutdown\n", 1, "cmdline len = 8, str=shutdown"},
      {"modem=shutdown androidboot.hardware=velmora\n", 1, "cmdline len = 8, str=shutdown"},
      {"modem=shutdownx\n", 0, "cmdline len = 9, str=shutdownx"},
      {"modem=normal\n", 0, "str=normal"},
      {"console=ttyS1\n", 0, "cmdline 'modem=' is not exist"},
      {"", 0, "cmdline modem=NULL"},
      {nullptr, 0, "/proc/cmdline open error"},
  };
  for (const auto& c : cases) {
    // A new root and capture per row keep an earlier row's file or log line from satisfying this
    // one.
    hosttest::FixtureRoot root;
    hosttest::LogCapture log;
    // Null leaves the file absent and expects the open error, whereas "" creates an empty file and
    // expects the NULL message.
    if (c.content) root.write("/proc/cmdline", c.content);
    EXPECT_EQ(factrory_parse_cmdline(), c.result) << (c.content ? c.content : "(none)");
    EXPECT_TRUE(log.contains(c.logged)) << log.dump();
  }
}

}  // namespace
