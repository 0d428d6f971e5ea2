// Start-up's configuration step: the input layer gets the Menu-key flag of
// the configuration it read.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/config.h"
#include "display/tests/device_fixture.h"
#include "display/vkeys.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fake_evdev.h"
#include "shell/startup.h"

namespace {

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
