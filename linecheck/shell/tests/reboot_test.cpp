#include "shell/reboot.h"

#include <cutils/android_reboot.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "base/tests/file_mode.h"
#include "platform/host/standins.h"
#include "platform/host/testing/fake_clock.h"
#include "platform/host/testing/fixture.h"

namespace {

class Reboot : public ::testing::Test {
 protected:
  void SetUp() override { host_reboot_reset(); }
  void TearDown() override { host_reboot_reset(); }
  // Needs exactly one request since the last reset. A failed ASSERT here leaves only this helper,
  // and the calling test goes on.
  void expect_one_reboot(unsigned cmd, const char* arg) {
    ASSERT_EQ(1, host_reboot_count());
    host_reboot_request r;
    ASSERT_EQ(0, host_reboot_get(0, &r));
    EXPECT_EQ(cmd, r.cmd);
    EXPECT_EQ(0, r.flags);
    EXPECT_STREQ(arg, r.arg);
  }
  hosttest::FixtureRoot root;
  hosttest::FakeClock clock;
};

TEST_F(Reboot, RebootRestartsNormally) {
  EXPECT_EQ(0, phone_reboot());
  expect_one_reboot(ANDROID_RB_RESTART2, "normal");
}

TEST_F(Reboot, PowerOffPowersOff) {
  EXPECT_EQ(0, show_phone_poweroff());
  expect_one_reboot(ANDROID_RB_POWEROFF, "normal");
}

TEST_F(Reboot, FactoryResetWritesTheWholeCommandAndRestartsIntoRecovery) {
  // These three lines are 59 bytes, shorter than the 200-character old command below, so a rewrite
  // that did not truncate would leave a visible tail.
  const std::string expected = "--wipe_data\n--locale=en_US\n--reason=wipe_data_via_recovery\n";
  struct Case {
    const char* what;
    bool dir_exists;
    std::string old_command;
    bool command_is_link;  // a link to another file in the command file's place
  } cases[] = {
      {"missing directory", false, "", false},
      {"existing directory", true, "", false},
      {"older, longer command", true, std::string(200, 'x') + "\n--update_package=/x\n", false},
      {"link in place of the command file", true, "", true},
  };
  for (const Case& c : cases) {
    hosttest::FixtureRoot fresh;
    host_reboot_reset();
    fresh.mkdirs("/cache");
    if (c.dir_exists) fresh.mkdirs("/cache/recovery");
    if (!c.old_command.empty()) fresh.write(RECOVERY_COMMAND_PATH, c.old_command);
    if (c.command_is_link) {
      fresh.write("/data/victim", "keep");
      ASSERT_EQ(0, symlink(fresh.path("/data/victim").c_str(),
                           fresh.path(RECOVERY_COMMAND_PATH).c_str()));
    }

    // Despite its name, phone_shutdown() is the factory reset: it writes the command file and
    // restarts into recovery.
    EXPECT_EQ(0, phone_shutdown()) << c.what;
    std::string content = fresh.read(RECOVERY_COMMAND_PATH);
    EXPECT_EQ(expected, content) << c.what;
    // The file is read as a std::string, which can hold zero bytes, so a string terminator written
    // along with the text would be found.
    EXPECT_EQ(std::string::npos, content.find('\0')) << c.what;
    EXPECT_EQ(0600u, file_mode(fresh, RECOVERY_COMMAND_PATH)) << c.what;
    if (!c.dir_exists) {
      EXPECT_EQ(0770u, file_mode(fresh, "/cache/recovery")) << c.what;
    }
    if (c.command_is_link) {
      // Together with the content check above, this shows that the link itself was replaced and
      // its target left alone.
      EXPECT_EQ("keep", fresh.read("/data/victim")) << c.what;
    }
    expect_one_reboot(ANDROID_RB_RESTART2, "recovery");
  }
}

TEST_F(Reboot, FactoryResetThatCannotWriteItsCommandDoesNotRestart) {
  struct Case {
    const char* what;
    // Prepares the root for the row; the lambdas capture nothing, so they convert to this plain
    // function pointer.
    void (*setup)(const hosttest::FixtureRoot&);
    rlim_t file_size_limit;  // 0: none
  } cases[] = {
      {"no /cache", [](const hosttest::FixtureRoot&) {}, 0},
      {"a directory in place of the command file",
       [](const hosttest::FixtureRoot& r) { r.mkdirs(RECOVERY_COMMAND_PATH); }, 0},
      {"a write cut short", [](const hosttest::FixtureRoot& r) { r.mkdirs("/cache/recovery"); },
       10},
  };
  for (const Case& c : cases) {
    hosttest::FixtureRoot fresh;
    host_reboot_reset();
    c.setup(fresh);
    int ret = 0;
    if (c.file_size_limit > 0) {
      // The limit covers only the call under test, not the fixture's own writes. With 10 bytes
      // allowed, the 59-byte command stops inside its first line.
      with_file_size_limit(c.file_size_limit, [&] { ret = phone_shutdown(); });
    } else {
      ret = phone_shutdown();
    }
    EXPECT_EQ(-1, ret) << c.what;
    EXPECT_EQ(0, host_reboot_count()) << c.what;
    // A failed attempt must not leave its temporary file behind, whichever step failed.
    EXPECT_FALSE(fresh.exists(RECOVERY_COMMAND_PATH ".tmp")) << c.what;
  }
}

}  // namespace
