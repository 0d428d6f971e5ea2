// Start-up sequence on a phone without display, input devices or modem
// service: nothing stops it, the configuration is read before the input
// thread starts building virtual keys, and the result files are made only
// once the screen and input are up.
//
// linecheck_startup leaves its input thread running for the rest of the
// process, so no other test shares this file's process (the configuration
// hand-over is tested in startup_config_test.cpp).
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <android/log.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/results.h"
#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/wait.h"

namespace {

// A logger that hands every line to the capture and notes, at the moment the
// line is written, whether the result files exist yet: the log then shows
// when, between the steps of start-up, the files appeared.
std::atomic<hosttest::LogCapture*> g_capture{nullptr};
std::atomic<const hosttest::FixtureRoot*> g_root{nullptr};
std::mutex g_seen_mutex;
std::vector<std::pair<std::string, bool>> g_seen;  // message, result files present

void noting_logger(const struct __android_logger_data* data, const char* message) {
  const hosttest::FixtureRoot* root = g_root.load();
  const bool files =
      root != nullptr && (root->exists(PCBA_RESULT_PATH) || root->exists(PHONE_RESULT_PATH));
  {
    std::lock_guard<std::mutex> lock(g_seen_mutex);
    g_seen.emplace_back(message ? message : "", files);
  }
  hosttest::LogCapture* capture = g_capture.load();
  if (capture != nullptr) capture->add(data->priority, data->tag, message);
}

size_t first_line(const std::vector<hosttest::LogLine>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); i++) {
    if (lines[i].message.find(text) != std::string::npos) return i;
  }
  return lines.size();
}

TEST(Startup, GoesOnThroughFailuresInOrderConfigurationScreenResultFiles) {
  hosttest::FixtureRoot root;
  hosttest::FakeCommands commands;
  hosttest::LogCapture log;
  g_capture.store(&log);
  g_root.store(&root);
  __android_log_set_logger(noting_logger);  // LogCapture's destructor restores stderr
  root.write("/proc/cmdline", "console=ttyS1 modem=normal\n");
  root.mkdirs("/data/trelog");
  root.mkdirs("/productinfo");

  // The log thread runs on by itself and runs every command of start-up:
  // let it finish before the fixture goes.
  hosttest::ThreadEnd log_thread;
  commands.set_on_command([&](const std::string&) { log_thread.watch_this_thread(); });

  linecheck_startup();

  EXPECT_TRUE(log_thread.wait()) << "the log thread did not end";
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
  EXPECT_EQ(commands.commands().size(), 2u);

  // Nothing exists while ui_init runs (up to its last line, the screen
  // layout); both files exist once start-up is through.
  __android_log_set_logger(__android_log_stderr_logger);
  g_root.store(nullptr);
  g_capture.store(nullptr);
  std::vector<std::pair<std::string, bool>> seen;
  {
    std::lock_guard<std::mutex> lock(g_seen_mutex);
    seen.swap(g_seen);
  }
  size_t ui_last = seen.size();
  for (size_t i = 0; i < seen.size(); i++) {
    if (seen[i].first.find("ui_init: mmitest gr_height=") != std::string::npos) ui_last = i;
  }
  ASSERT_LT(ui_last, seen.size()) << "ui_init logs the screen layout\n" << log.dump();
  size_t first_with_files = 0;
  while (first_with_files < seen.size() && !seen[first_with_files].second) first_with_files++;
  EXPECT_GT(first_with_files, ui_last)
      << "a result file existed before ui_init was through, at: "
      << (first_with_files < seen.size() ? seen[first_with_files].first : "");
  EXPECT_TRUE(root.exists(PCBA_RESULT_PATH));
  EXPECT_TRUE(root.exists(PHONE_RESULT_PATH));
}

}  // namespace
