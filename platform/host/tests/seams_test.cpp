// The device-path, kernel-call, command and clock seams.
#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/host/clock.h"
#include "platform/host/command.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fake_clock.h"
#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fixture.h"

namespace {

class DevPathTest : public ::testing::Test {
 protected:
  ~DevPathTest() override { dev_set_root(saved_.c_str()); }
  std::string saved_ = dev_root();
};

TEST_F(DevPathTest, PrefixesAbsolutePathsWithTheRoot) {
  struct Case {
    const char *root, *path, *want;
  } cases[] = {
      {"", "/dev/input", "/dev/input"},
      {"/tmp/phone", "/dev/input", "/tmp/phone/dev/input"},
      {"/tmp/phone/", "/proc/cmdline", "/tmp/phone/proc/cmdline"},
      {"/tmp/phone", "relative/file", "relative/file"},
      {nullptr, "/data", "/data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    dev_set_root(c.root);
    char out[PATH_MAX];
    ASSERT_EQ(dev_path(out, sizeof(out), c.path), 0);
    EXPECT_STREQ(out, c.want);
  }
  char out[PATH_MAX];
  dev_set_root("/r");
  ASSERT_EQ(dev_pathf(out, sizeof(out), "/dev/adf-interface%u.%u", 2u, 1u), 0);
  EXPECT_STREQ(out, "/r/dev/adf-interface2.1");
}

TEST_F(DevPathTest, APathThatDoesNotFitIsAnError) {
  dev_set_root("/root-dir");
  char out[16];
  errno = 0;
  EXPECT_EQ(dev_path(out, sizeof(out), "/sys/class/power_supply"), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(dev_path(out, sizeof(out), "/dev/f"), 0) << "15 characters and the NUL fit";
  EXPECT_STREQ(out, "/root-dir/dev/f");
}

TEST(CommandRunner, TheDefaultRunnerRunsProgramsWithoutAShell) {
  const char* ok[] = {"/bin/true", nullptr};
  EXPECT_TRUE(cmd_succeeded(cmd_spawn(ok, CMD_WAIT)));
  const char* fails[] = {"/bin/sh", "-c", "exit 3", nullptr};
  int status = cmd_spawn(fails, CMD_WAIT);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_FALSE(cmd_succeeded(status));
  const char* missing[] = {"/nonexistent/program", nullptr};
  // -1, or 127 from the child where the C library reports a failed exec
  // that way (emulated 32-bit runs).
  EXPECT_FALSE(cmd_succeeded(cmd_spawn(missing, CMD_WAIT)));
  EXPECT_FALSE(cmd_succeeded(-1));
  EXPECT_FALSE(cmd_succeeded(cmd_system("kill -9 $$")));
}

TEST(CommandRunner, TheFakeRecordsAndScriptsCommands) {
  hosttest::FakeCommands fake;
  fake.set_status("sync", 1 << 8);
  fake.set_status("/system/bin/logcat", -1);
  fake.set_output("getprop", "ro.x\n");
  std::vector<std::string> observed;
  fake.set_on_command([&observed](const std::string& command) { observed.push_back(command); });
  const char* logcat[] = {"/system/bin/logcat", "-v", "threadtime", nullptr};
  EXPECT_EQ(cmd_spawn(logcat, CMD_BACKGROUND), -1);
  EXPECT_FALSE(cmd_succeeded(cmd_system("sync")));
  EXPECT_TRUE(cmd_succeeded(cmd_system("echo")));
  FILE* f = cmd_popen("getprop ro.x", "r");
  ASSERT_NE(f, nullptr);
  char line[32] = {};
  ASSERT_NE(fgets(line, sizeof(line), f), nullptr);
  EXPECT_STREQ(line, "ro.x\n");
  EXPECT_EQ(cmd_pclose(f), 0);
  EXPECT_EQ(fake.commands(), std::vector<std::string>({"/system/bin/logcat -v threadtime &", "sync",
                                                       "echo", "getprop ro.x"}));
  EXPECT_EQ(observed, fake.commands()) << "the observer hears each command as it is recorded";
}

TEST(KernelCalls, TheFakeRecordsMountsInDevicePathsAndTellsItsObserver) {
  hosttest::FixtureRoot root;
  hosttest::FakeKernel kernel;
  std::vector<std::string> observed;
  kernel.set_on_mount([&observed](const std::string& mount) { observed.push_back(mount); });
  EXPECT_EQ(kdev_mount("/dev/block/mmcblk1p1", "/storage/sdcard0", "vfat", 0, nullptr), 0);
  kernel.fail_mounts(EBUSY);
  errno = 0;
  EXPECT_EQ(kdev_mount("/dev/block/mmcblk1", "/storage/sdcard0", "vfat", 1, nullptr), -1);
  EXPECT_EQ(errno, EBUSY);
  const std::vector<std::string> want = {"/dev/block/mmcblk1p1 /storage/sdcard0 vfat 0",
                                         "/dev/block/mmcblk1 /storage/sdcard0 vfat 1"};
  EXPECT_EQ(kernel.mounts(), want);
  EXPECT_EQ(observed, want) << "failed mounts are heard too";
}

TEST(Clock, TimespecArithmeticStaysNormalised) {
  struct Case {
    time_t sec;
    long nsec;
    int64_t add_ms;
    time_t want_sec;
    long want_nsec;
  } cases[] = {
      {10, 0, 1000, 11, 0},
      {10, 999000000, 2, 11, 1000000},
      {10, 500000000, -600, 9, 900000000},
      {10, 0, -10000, 0, 0},
  };
  for (const Case& c : cases) {
    struct timespec ts = {c.sec, c.nsec};
    timespec_add_ms(&ts, c.add_ms);
    EXPECT_EQ(ts.tv_sec, c.want_sec);
    EXPECT_EQ(ts.tv_nsec, c.want_nsec);
    struct timespec from = {c.sec, c.nsec};
    EXPECT_EQ(timespec_diff_ms(&ts, &from), c.add_ms);
  }
}

TEST(Clock, TheFakeClockMovesOnlyWhenCodeSleepsOrTimesOut) {
  hosttest::FakeClock fake;
  struct timespec start;
  clock_now(&start);
  time_t wall = clock_wall();
  EXPECT_EQ(clock_sleep_ms(30000), 0);
  EXPECT_EQ(clock_sleep_us(250000), 0);
  struct timespec now;
  clock_now(&now);
  EXPECT_EQ(timespec_diff_ms(&now, &start), 30250);
  EXPECT_EQ(clock_wall(), wall + 30);
  EXPECT_EQ(fake.sleeps(), 2);

  pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t c;
  ASSERT_EQ(clock_cond_init(&c), 0);
  struct timespec deadline = now;
  timespec_add_ms(&deadline, 5000);
  pthread_mutex_lock(&m);
  EXPECT_EQ(clock_cond_timedwait(&c, &m, &deadline), ETIMEDOUT);
  pthread_mutex_unlock(&m);
  clock_now(&now);
  EXPECT_EQ(timespec_diff_ms(&now, &deadline), 0);
  pthread_cond_destroy(&c);
}

TEST(Clock, TheFakeWallClockKeepsMicrosecondsAndCanMoveOnEachRead) {
  hosttest::FakeClock fake;
  fake.script_wall_us({250});
  struct timeval tv;
  ASSERT_EQ(clock_time_of_day(&tv), 0);
  EXPECT_EQ((int64_t)tv.tv_sec, (int64_t)clock_wall());
  EXPECT_EQ(tv.tv_usec, 250);  // the fake clock starts on a whole second
  EXPECT_EQ((int64_t)tv.tv_sec * 1000000 + tv.tv_usec, fake.wall_us());

  // The local time of the fake clock is UTC.
  struct tm tm;
  time_t t = 1767225600 + 13 * 3600 + 5 * 60 + 9;  // 2026-01-01 13:05:09
  ASSERT_NE(clock_local_time(t, &tm), nullptr);
  EXPECT_EQ(tm.tm_year, 126);
  EXPECT_EQ(tm.tm_hour, 13);
  EXPECT_EQ(tm.tm_sec, 9);

  // A script first, one reading a read, never backwards; then the step.
  int64_t start = fake.wall_us();
  fake.set_read_step_us(100);
  fake.script_wall_us({1500000, 1000000, 2999999});
  clock_time_of_day(&tv);
  EXPECT_EQ(fake.wall_us() - start, 1500000);
  EXPECT_EQ(clock_wall(), (start + 1500000) / 1000000);
  clock_time_of_day(&tv);
  EXPECT_EQ((int64_t)tv.tv_sec * 1000000 + tv.tv_usec - start, 2999999);
  clock_time_of_day(&tv);
  EXPECT_EQ((int64_t)tv.tv_sec * 1000000 + tv.tv_usec - start, 3000099);
  // Monotonic time moved with it.
  struct timespec now;
  clock_now(&now);
  EXPECT_EQ(now.tv_nsec / 1000, (start + 3000099) % 1000000);
}

}  // namespace
