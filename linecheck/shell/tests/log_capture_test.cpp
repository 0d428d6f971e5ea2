// Log capture: rotation of the log files in a fixture root, their modes,
// and the logcat and sync programs it starts.
#include "shell/log_capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/tests/file_mode.h"
#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

// These are device paths. Direct calls such as chmod() and symlink() need root.path() to turn them
// into paths inside the fixture.
const std::string kDir = LOG_CAPTURE_DIR;
const std::string kCurrent = kDir + "/" LOG_CAPTURE_FILE;
const std::string kLast = kDir + "/" LOG_CAPTURE_LAST;

// SetUp makes only the parent directory, so a test that adds nothing leaves the log directory for
// log_capture_start() to create.
struct LogCaptureTest : ::testing::Test {
  hosttest::FixtureRoot root;
  hosttest::FakeCommands commands;
  hosttest::LogCapture log;
  void SetUp() override { root.mkdirs("/data/trelog"); }
};

TEST_F(LogCaptureTest, ASecondRunKeepsOnlyThePreviousLog) {
  root.write(kCurrent, "run 2\n");
  root.write(kLast, "run 1\n");
  // The directory starts too open, which shows that its mode is set to 0770 even when it already
  // exists.
  chmod(root.path(kDir).c_str(), 0777);
  ASSERT_EQ(log_capture_start(), 0) << log.dump();
  // Rotation moves "run 2" over "run 1" and leaves an empty current file, so two generations exist
  // at most.
  EXPECT_EQ(root.read(kLast), "run 2\n");
  EXPECT_TRUE(root.exists(kCurrent));
  EXPECT_EQ(root.read(kCurrent), "");
  EXPECT_EQ(file_mode(root, kDir), 0770u);
  EXPECT_EQ(file_mode(root, kCurrent), 0660u);
  // The whole list is compared, so order and count matter: logcat first, in the background because
  // of the "&", then sync.
  const std::vector<std::string> expected = {
      "/system/bin/logcat -v threadtime -f " + root.path(kCurrent) + " &",
      "/system/bin/sync",
  };
  EXPECT_EQ(commands.commands(), expected);
}

TEST_F(LogCaptureTest, FirstRunMakesTheDirectory) {
  ASSERT_EQ(log_capture_start(), 0) << log.dump();
  EXPECT_EQ(file_mode(root, kDir), 0770u);
  EXPECT_EQ(file_mode(root, kCurrent), 0660u);
  EXPECT_FALSE(root.exists(kLast));
}

TEST_F(LogCaptureTest, LinksPlantedInTheDirectoryAreNotFollowed) {
  root.write("/victim", "keep\n");
  chmod(root.path("/victim").c_str(), 0600);
  root.mkdirs(kDir);
  // The link sits where the rotated log goes. Writing or changing a mode through it would alter
  // the victim's text or its 0600.
  ASSERT_EQ(symlink(root.path("/victim").c_str(), root.path(kLast).c_str()), 0);
  ASSERT_EQ(log_capture_start(), 0) << log.dump();
  EXPECT_EQ(root.read("/victim"), "keep\n");
  EXPECT_EQ(file_mode(root, "/victim"), 0600u);
}

TEST_F(LogCaptureTest, ALinkInPlaceOfTheDirectoryIsRefused) {
  root.mkdirs("/elsewhere");
  chmod(root.path("/elsewhere").c_str(), 0700);
  ASSERT_EQ(symlink(root.path("/elsewhere").c_str(), root.path(kDir).c_str()), 0);
  EXPECT_EQ(log_capture_start(), -1);
  EXPECT_TRUE(log.contains("chmod /data/trelog/linecheck_log failed.")) << log.dump();
  // A chmod that followed the link would have turned 0700 into 0770. The refusal also has to come
  // before any program is started.
  EXPECT_EQ(file_mode(root, "/elsewhere"), 0700u);
  EXPECT_TRUE(commands.commands().empty());
}

TEST_F(LogCaptureTest, FailuresAreLoggedAndEndTheCapture) {
  struct {
    const char* name;
    bool no_parent;
    int logcat_status;
    const char* logged;
    // Number of programs started before the failure ends the capture: 0 when the directory cannot
    // be made, 1 when logcat fails and sync is therefore not run.
    size_t commands;
  } cases[] = {
      {"no /data/trelog", true, 0, "mkdir /data/trelog/linecheck_log failed.", 0},
      {"logcat cannot start", false, -1, "system failed.[2]", 1},
  };
  for (const auto& c : cases) {
    // The fixture's own root already has /data/trelog, so the row without a parent needs a new
    // one.
    hosttest::FixtureRoot fresh;
    hosttest::FakeCommands cmds;
    // The capture is shared by the rows, so the previous row's messages are dropped first.
    log.clear();
    if (!c.no_parent) fresh.mkdirs("/data/trelog");
    cmds.set_status("/system/bin/logcat", c.logcat_status);
    EXPECT_EQ(log_capture_start(), -1) << c.name;
    EXPECT_TRUE(log.contains(c.logged)) << c.name << "\n" << log.dump();
    EXPECT_EQ(cmds.commands().size(), c.commands) << c.name;
  }
}

}  // namespace
