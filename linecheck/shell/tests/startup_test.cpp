// Start-up sequence on a phone without display, input devices or modem
// service: nothing stops it, and the configuration is read before the input
// thread starts building virtual keys.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

size_t first_line(const std::vector<hosttest::LogLine>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); i++) {
    if (lines[i].message.find(text) != std::string::npos) return i;
  }
  return lines.size();
}

TEST(Startup, GoesOnThroughFailuresAndReadsTheConfigurationFirst) {
  hosttest::FixtureRoot root;
  hosttest::FakeCommands commands;
  hosttest::LogCapture log;
  root.write("/proc/cmdline", "console=ttyS1 modem=normal\n");
  root.mkdirs("/data/trelog");
  root.mkdirs("/productinfo");

  linecheck_startup();

  // The log thread runs on by itself: let it finish before the fixture goes.
  for (int i = 0; i < 2000 && commands.commands().size() < 2; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<hosttest::LogLine> lines = log.lines();
  const size_t start = first_line(lines, "==== factory test start ====");
  const size_t config = first_line(lines, "PCBA.conf");
  const size_t ui = first_line(lines, "mmitest start ui_init!!");
  ASSERT_LT(start, lines.size()) << log.dump();
  ASSERT_LT(config, lines.size()) << "the missing configuration is logged\n" << log.dump();
  ASSERT_LT(ui, lines.size()) << log.dump();
  EXPECT_LT(start, config);
  EXPECT_LT(config, ui);
  EXPECT_FALSE(log.contains("try to connect socket")) << "modem=normal does not wait";
  EXPECT_TRUE(root.exists("/productinfo/PCBAtest.txt")) << "result files made after ui_init";
  EXPECT_EQ(commands.commands().size(), 2u);
}

}  // namespace
