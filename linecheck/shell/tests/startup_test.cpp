// Start-up sequence on a phone without display, input devices or modem
// service: nothing stops it, and the configuration is read before the input
// thread starts building virtual keys.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/config.h"
#include "display/tests/device_fixture.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fake_evdev.h"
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

// The board's virtual-keys file counts only on a board whose configuration
// names a Menu key; start-up passes that on to the input layer.
class StartupConfig : public DeviceTest {
 protected:
  StartupConfig() { input_set_screen(kW, kH, 14); }

  // Keys from one tap at (x, y) on a fresh touch screen named "fake-ts".
  std::vector<int> tap(int x, int y) {
    std::string path = "/dev/input/event" + std::to_string(index);
    auto dev = hosttest::FakeEvdev::install(kernel, path);
    dev->set_name("fake-ts");
    dev->set_touch_range(kW, kH);
    devices.push_back(dev);
    index++;
    int fd = kdev_open(path.c_str(), O_RDONLY);
    const int events[][3] = {
        {EV_ABS, ABS_MT_TRACKING_ID, 7},  {EV_ABS, ABS_MT_POSITION_X, x},
        {EV_ABS, ABS_MT_POSITION_Y, y},   {EV_SYN, SYN_REPORT, 0},
        {EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_SYN, SYN_REPORT, 0},
    };
    for (const auto& e : events) {
      struct input_event ev = {};
      ev.type = (__u16)e[0];
      ev.code = (__u16)e[1];
      ev.value = e[2];
      input_handle_event(fd, &ev);
    }
    return drain_keys();
  }

  static const int kW = 720, kH = 1280;
  int index = 0;
  std::vector<std::shared_ptr<hosttest::FakeEvdev>> devices;
};

TEST_F(StartupConfig, BoardKeysFollowTheConfiguredMenuKey) {
  root.write("/sys/board_properties/virtualkeys.fake-ts", "0x01:139:600:40:100:60\n");
  struct Case {
    const char* config;
    std::vector<int> keys;
  } cases[] = {
      {"key\tPower\t116\n", {}},
      {"key\tPower\t116\nkey\tMenu\t139\n", {139}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    config_reset();
    input_reset();
    input_set_screen(kW, kH, 14);
    root.write(PCBA_CONFIG_PATH, c.config);
    startup_read_config();
    EXPECT_EQ(c.keys, tap(600, 40));
  }
}

}  // namespace
