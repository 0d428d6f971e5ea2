// The host stand-ins of property_get/property_set, android_reboot and klog.
#include <android/log.h>
#include <cutils/android_reboot.h>
#include <cutils/klog.h>
#include <cutils/properties.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/host/standins.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

TEST(Properties, AreReadFromAndWrittenToTheRootsPropertyFile) {
  hosttest::FixtureRoot root;
  root.write(HOST_PROPERTY_FILE, "ro.product.model=V1\n# comment\npersist.modem=\nro.empty=\n");
  char value[PROPERTY_VALUE_MAX];
  EXPECT_EQ(property_get("ro.product.model", value, "none"), 2);
  EXPECT_STREQ(value, "V1");
  EXPECT_EQ(property_get("ro.missing", value, "dflt"), 4);
  EXPECT_STREQ(value, "dflt");
  EXPECT_EQ(property_get("ro.empty", value, "dflt"), 4) << "an empty value gives the default";
  EXPECT_EQ(property_get("ro.missing", value, nullptr), 0);
  EXPECT_STREQ(value, "");
  EXPECT_EQ(property_get("ro.product", value, "x"), 1) << "a key prefix is not the key";

  EXPECT_EQ(property_set("persist.modem", "on"), 0);
  EXPECT_EQ(property_set("new.key", "1"), 0);
  EXPECT_EQ(property_get("persist.modem", value, ""), 2);
  EXPECT_STREQ(value, "on");
  EXPECT_EQ(root.read(HOST_PROPERTY_FILE),
            "ro.product.model=V1\n# comment\npersist.modem=on\nro.empty=\nnew.key=1\n");
}

TEST(Properties, RejectsEntriesTheFileCannotHold) {
  hosttest::FixtureRoot root;
  std::string too_long(PROPERTY_VALUE_MAX, 'v');
  EXPECT_EQ(property_set("k", too_long.c_str()), -1);
  EXPECT_EQ(property_set("k=x", "1"), -1);
  EXPECT_EQ(property_set("k", "a\nevil=1"), -1);
  EXPECT_EQ(property_set("", "1"), -1);
  EXPECT_FALSE(root.exists(HOST_PROPERTY_FILE));

  // Values and defaults are cut to what the caller's buffer holds.
  char value[PROPERTY_VALUE_MAX];
  EXPECT_EQ(property_get("k", value, too_long.c_str()), PROPERTY_VALUE_MAX - 1);
  EXPECT_EQ(std::string(value), too_long.substr(0, PROPERTY_VALUE_MAX - 1));
}

TEST(Reboot, IsRecordedAndNeverReboots) {
  host_reboot_reset();
  EXPECT_EQ(android_reboot(ANDROID_RB_RESTART2, 0, "recovery"), 0);
  EXPECT_EQ(android_reboot(ANDROID_RB_POWEROFF, 0, nullptr), 0);
  ASSERT_EQ(host_reboot_count(), 2);
  struct host_reboot_request r;
  ASSERT_EQ(host_reboot_get(0, &r), 0);
  EXPECT_EQ(r.cmd, (unsigned)ANDROID_RB_RESTART2);
  EXPECT_STREQ(r.arg, "recovery");
  ASSERT_EQ(host_reboot_get(1, &r), 0);
  EXPECT_EQ(r.cmd, (unsigned)ANDROID_RB_POWEROFF);
  EXPECT_STREQ(r.arg, "");
  EXPECT_EQ(host_reboot_get(2, &r), -1);
  host_reboot_reset();
  EXPECT_EQ(host_reboot_count(), 0);
}

TEST(Klog, LinesAtOrAboveTheLevelGoToTheLog) {
  hosttest::LogCapture log;
  klog_set_level(KLOG_NOTICE_LEVEL);
  klog_write(KLOG_ERROR_LEVEL, "<3>linecheck: charger %s\n", "gone");
  klog_write(KLOG_DEBUG_LEVEL, "<7>linecheck: too detailed\n");
  EXPECT_EQ(log.count(ANDROID_LOG_ERROR, "charger gone"), 1);
  EXPECT_FALSE(log.contains("too detailed"));
  klog_set_level(KLOG_INFO_LEVEL);
}

}  // namespace
