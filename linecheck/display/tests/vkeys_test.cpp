// Touches becoming keys: the generated rectangles of the buttons and menu
// rows, the board's virtual-keys file, touch protocols A and B, and which
// devices and points count.
#include <fcntl.h>

#include <string>

#include "display/input.h"
#include "display/keyqueue.h"
#include "display/vkeys.h"
#include "display/tests/device_fixture.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fake_evdev.h"

using hosttest::FakeEvdev;

namespace {

// Plays raw touch events into the input code through fake evdev devices, then checks the keys that
// come out of the queue or the touch record behind them. The fixture fixes the screen geometry,
// and its helpers spell out a whole contact in either protocol. A device's key table is built
// once, when its first event arrives, so the menu-key flag and the board's file must be in place
// before the first touch.
const int kW = 720, kH = 1280;
// 1280 - 160 leaves 1120 pixels, which is 16 rows of 70, less 2. The last row is centred on 105 +
// 70 * 13 = 1015 and reaches y 1049; the buttons start at 1121, so the y values 1085 and 1100 used
// below lie in a gap.
const int kTpRows = (kH - kH / 8) / 70 - 2;  // 14

class VkeysTest : public DeviceTest {
 protected:
  VkeysTest() { input_set_screen(kW, kH, kTpRows); }

  // A touch screen whose raw range equals the screen, so raw = pixel.
  int open_touch(const std::string& name = "fake-ts", int index = 0) {
    std::string path = "/dev/input/event" + std::to_string(index);
    auto dev = FakeEvdev::install(kernel, path);
    dev->set_name(name);
    dev->set_touch_range(kW, kH);
    devices.push_back(dev);
    return kdev_open(path.c_str(), O_RDONLY);
  }

  // Zeroes the whole event first, so the fields that are not set here hold no stray values.
  void ev(int fd, int type, int code, int value) {
    struct input_event e = {};
    e.type = (__u16)type;
    e.code = (__u16)code;
    e.value = value;
    input_handle_event(fd, &e);
  }

  // Protocol B: a contact that goes down at the first point, moves through
  // the others and lifts.
  void touch_b(int fd, const std::vector<std::pair<int, int>>& points) {
    // A new id marks tracking_seen, and the next SYN_REPORT then begins the touch. The same 7
    // serves for every contact because the lift puts the stored id back to -1.
    ev(fd, EV_ABS, ABS_MT_TRACKING_ID, 7);
    for (const auto& p : points) {
      ev(fd, EV_ABS, ABS_MT_POSITION_X, p.first);
      ev(fd, EV_ABS, ABS_MT_POSITION_Y, p.second);
      ev(fd, EV_SYN, SYN_REPORT, 0);
    }
    // The lift frame carries no position, so the touch is judged at the last point sent before it.
    ev(fd, EV_ABS, ABS_MT_TRACKING_ID, -1);
    ev(fd, EV_SYN, SYN_REPORT, 0);
  }

  // Protocol A: one report per frame, an empty frame at the end.
  void touch_a(int fd, const std::vector<std::pair<int, int>>& points) {
    for (const auto& p : points) {
      ev(fd, EV_ABS, ABS_MT_POSITION_X, p.first);
      ev(fd, EV_ABS, ABS_MT_POSITION_Y, p.second);
      ev(fd, EV_SYN, SYN_MT_REPORT, 0);
      ev(fd, EV_SYN, SYN_REPORT, 0);
    }
    // The empty frame still needs its SYN_MT_REPORT: protocol_a is cleared at each SYN_REPORT, and
    // without it the frame would be judged by protocol B's rule and the touch would not end.
    ev(fd, EV_SYN, SYN_MT_REPORT, 0);
    ev(fd, EV_SYN, SYN_REPORT, 0);
  }

  // Works only for devices that have had no event yet, and input_reset clears the flag again.
  void enable_board_keys() { input_set_menu_key(1); }

  std::vector<std::shared_ptr<FakeEvdev>> devices;
};

// A hit needs a distance strictly below half the size. Row 1 is centred on 105 and row 2 on 175,
// so y = 140 is 35 from both and hits neither, while 139 and 141 are 34 from one of them.
TEST_F(VkeysTest, TouchesOnButtonsAndMenuRowsGiveTheirKeys) {
  struct Case {
    const char* what;
    int x, y;
    std::vector<int> keys;
  } cases[] = {
      {"pass button", kH / 16, kH - kH / 16, {KEY_VIRTUAL_PASS}},
      {"fail button", kW - kH / 16, kH - kH / 16, {KEY_VIRTUAL_FAIL}},
      {"next button", kW / 2, kH - kH / 16, {KEY_VIRTUAL_NEXT}},
      {"menu row 1", kW / 2, 105, {1}},
      {"menu row 2", 10, 175, {2}},
      {"last touchable row", kW / 2, 105 + 70 * (kTpRows - 1), {kTpRows}},
      {"34 pixels below row 1 is still row 1", kW / 2, 105 + 34, {1}},
      {"exactly between rows 1 and 2 is no row", kW / 2, 105 + 35, {}},
      {"34 pixels above row 2 is row 2", kW / 2, 105 + 36, {2}},
      {"the title bar", kW / 2, 20, {}},
      {"between the last row and the buttons", kW / 2, 1100, {}},
  };
  int fd = open_touch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    touch_b(fd, {{c.x, c.y}});
    EXPECT_EQ(drain_keys(), c.keys);
  }
}

TEST_F(VkeysTest, BothTouchProtocolsJudgeTheTouchWhereItEnds) {
  int fd = open_touch();
  // Starts on menu row 1 and ends on the pass button.
  std::vector<std::pair<int, int>> path = {{kW / 2, 105}, {200, 600}, {kH / 16, kH - kH / 16}};
  touch_b(fd, path);
  EXPECT_EQ(drain_keys(), std::vector<int>({KEY_VIRTUAL_PASS}));
  touch_a(fd, path);
  EXPECT_EQ(drain_keys(), std::vector<int>({KEY_VIRTUAL_PASS}));

  // The record outlives the touch; start still holds the first point of the protocol A pass,
  // although the key came from the last one.
  const struct touch_device* td = input_touch_device(fd);
  ASSERT_NE(td, nullptr);
  EXPECT_EQ(td->start.x, kW / 2);
  EXPECT_EQ(td->start.y, 105);
  EXPECT_EQ(td->touching, 0);
}

TEST_F(VkeysTest, OnlyTheFirstFingerCounts) {
  int fd = open_touch();
  ev(fd, EV_ABS, ABS_MT_SLOT, 0);
  ev(fd, EV_ABS, ABS_MT_TRACKING_ID, 1);
  ev(fd, EV_ABS, ABS_MT_POSITION_X, kW / 2);
  ev(fd, EV_ABS, ABS_MT_POSITION_Y, 105);
  ev(fd, EV_SYN, SYN_REPORT, 0);
  // A second finger on slot 1 moves over the fail button.
  ev(fd, EV_ABS, ABS_MT_SLOT, 1);
  // The point is dropped because a contact is down and the current slot, 1, is not the first slot,
  // 0. The tracked point stays on menu row 1.
  ev(fd, EV_ABS, ABS_MT_POSITION_X, kW - kH / 16);
  ev(fd, EV_ABS, ABS_MT_POSITION_Y, kH - kH / 16);
  ev(fd, EV_SYN, SYN_REPORT, 0);
  ev(fd, EV_ABS, ABS_MT_SLOT, 0);
  ev(fd, EV_ABS, ABS_MT_TRACKING_ID, -1);
  ev(fd, EV_SYN, SYN_REPORT, 0);
  EXPECT_EQ(drain_keys(), std::vector<int>({1}));
}

// The lookup clears the queue before it rewrites the event, so the touch's own key survives while
// the result key pushed earlier is lost.
TEST_F(VkeysTest, TheEndOfATouchEmptiesTheQueueFirst) {
  int fd = open_touch();
  ui_push_result_key(RESULT_KEY_PASS);
  touch_b(fd, {{kW / 2, 105}});
  EXPECT_EQ(drain_keys(), std::vector<int>({1}));
  ui_push_result_key(RESULT_KEY_FAIL);
  touch_b(fd, {{kW / 2, 20}});  // a touch on no rectangle empties it too
  EXPECT_EQ(drain_keys(), std::vector<int>());
}

// Raw 100 gives x = 100 * 720 / 360 = 200. The y range spans 1180, so raw 590 gives 590 * 1280 /
// 1180 = 640; subtracting the minimum would give 531. The largest raw value shows that the product
// is formed in 64 bits before it is clamped.
TEST_F(VkeysTest, PointsAreKeptOnTheScreen) {
  auto dev = FakeEvdev::install(kernel, "/dev/input/event0");
  dev->set_abs(ABS_MT_POSITION_X, 0, kW / 2);  // raw 1 = 2 pixels
  dev->set_abs(ABS_MT_POSITION_Y, 100, kH);    // the minimum is not subtracted
  int fd = kdev_open("/dev/input/event0", O_RDONLY);
  struct Case {
    int raw_x, raw_y, x, y;
  } cases[] = {
      {100, 590, 200, 640},
      {400, 2000, kW - 1, kH - 1},
      {-5, -100, 0, 0},
      {2147483647, 2147483647, kW - 1, kH - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw_x);
    ev(fd, EV_ABS, ABS_MT_TRACKING_ID, 3);
    ev(fd, EV_ABS, ABS_MT_POSITION_X, c.raw_x);
    ev(fd, EV_ABS, ABS_MT_POSITION_Y, c.raw_y);
    ev(fd, EV_SYN, SYN_REPORT, 0);
    // Read before the lift, while the contact is still down.
    const struct touch_device* td = input_touch_device(fd);
    ASSERT_NE(td, nullptr);
    EXPECT_EQ(td->point.x, c.x);
    EXPECT_EQ(td->point.y, c.y);
    ev(fd, EV_ABS, ABS_MT_TRACKING_ID, -1);
    ev(fd, EV_SYN, SYN_REPORT, 0);
  }
}

TEST_F(VkeysTest, DevicesWithoutTouchRangesAndPastTheEighthAreNotTranslated) {
  auto flat = FakeEvdev::install(kernel, "/dev/input/event0");
  flat->set_abs(ABS_MT_POSITION_X, 0, 0);  // an empty range
  flat->set_abs(ABS_MT_POSITION_Y, 0, kH);
  int flat_fd = kdev_open("/dev/input/event0", O_RDONLY);
  touch_b(flat_fd, {{kH / 16, kH - kH / 16}});
  EXPECT_EQ(drain_keys(), std::vector<int>());
  ASSERT_NE(input_touch_device(flat_fd), nullptr);
  // The flat device still occupies one of the eight records, so only seven of the eight devices
  // opened next get one.
  EXPECT_EQ(input_touch_device(flat_fd)->touch, 0);

  std::vector<int> fds;
  for (int i = 1; i <= TOUCH_MAX_DEVICES; i++) fds.push_back(open_touch("ts", i));
  for (int i = 0; i < TOUCH_MAX_DEVICES - 1; i++) {
    touch_b(fds[i], {{kW / 2, 105}});
    EXPECT_EQ(drain_keys(), std::vector<int>({1})) << "device " << i + 2;
  }
  touch_b(fds.back(), {{kW / 2, 105}});
  EXPECT_EQ(drain_keys(), std::vector<int>()) << "the ninth device";
  EXPECT_EQ(input_touch_device(fds.back()), nullptr);
}

TEST_F(VkeysTest, BoardKeysAreReadOnlyWithAMenuKey) {
  // The file name's suffix must equal the name the device reports. The rectangle spans y 11 to 69,
  // just above menu row 1, so no generated key can answer for it.
  root.write("/sys/board_properties/virtualkeys.fake-ts",
             "# the board's keys\n"
             "0x01:139:600:40:100:60\n");
  int fd = open_touch();
  touch_b(fd, {{600, 40}});
  EXPECT_EQ(drain_keys(), std::vector<int>()) << "no Menu key: the file is not read";

  // The reset clears the menu-key flag, so the flag is set after it and before the new device's
  // first event.
  input_reset();
  enable_board_keys();
  fd = open_touch("fake-ts", 1);
  touch_b(fd, {{600, 40}});
  EXPECT_EQ(drain_keys(), std::vector<int>({139}));
}

// The lookup keeps the last match, and the generated keys are added after the board's. At (80,
// 1200) both key 200 and the pass button match, so pass wins; x = 200 lies between pass, ending at
// 159, and next, starting at 281. Skipping the 0x02 group consumes its six fields, so key 202 on
// the same line is still read.
TEST_F(VkeysTest, LaterRectanglesWinAndUnmarkedGroupsAreSkipped) {
  enable_board_keys();
  root.write("/sys/board_properties/virtualkeys.fake-ts",
             // A big board rectangle over the whole bottom, listed before
             // the generated buttons; an unmarked group; then two keys that
             // overlap, the later winning.
             "0x01:200:360:1200:720:160\n"
             "0x02:201:100:1085:50:50:0x01:202:100:1085:50:50\n"
             "#0x01:203:500:1085:50:50\n"
             "0x01:204:300:1085:50:50:0x01:205:300:1085:50:50\n");
  int fd = open_touch();
  struct Case {
    int x, y;
    std::vector<int> keys;
  } cases[] = {
      {kH / 16, kH - kH / 16, {KEY_VIRTUAL_PASS}},
      {200, 1200, {200}},  // between the buttons only the board rectangle
      {100, 1085, {202}},  // below the menu rows, above the buttons
      {500, 1085, {}},
      {300, 1085, {205}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    touch_b(fd, {{c.x, c.y}});
    EXPECT_EQ(drain_keys(), c.keys);
  }
}

TEST_F(VkeysTest, AtMost32KeysAreUsed) {
  enable_board_keys();
  std::string lines;
  // 32 groups of 6 fields use up all 192 allowed, so parsing of the generated line stops before
  // its first group.
  for (int i = 0; i < 32; i++) lines += "0x01:" + std::to_string(300 + i) + ":700:20:4:4\n";
  root.write("/sys/board_properties/virtualkeys.fake-ts", lines);
  int fd = open_touch();
  EXPECT_EQ(input_touch_device(fd), nullptr) << "tables are built on the first event";
  touch_b(fd, {{kH / 16, kH - kH / 16}});
  EXPECT_EQ(drain_keys(), std::vector<int>()) << "no room left for the generated keys";
  EXPECT_EQ(input_touch_device(fd)->key_count, VIRTUAL_KEYS_MAX);
}

// A slash is refused before any path is built, and the 400-character name is cut to fit the buffer
// and matches no file. Both count as a file that could not be opened, which leaves the generated
// keys in place, unlike a device with no name.
TEST_F(VkeysTest, DeviceNamesThatCannotNameTheFileAreNotUsed) {
  enable_board_keys();
  root.write("/sys/board_properties/virtualkeys.evil", "0x01:139:600:40:100:60\n");
  root.write("/sys/board_properties/x", "0x01:139:600:40:100:60\n");
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"a name with a slash", "../board_properties/x"},
      {"a name longer than the buffer", std::string(400, 'n')},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so the message found below was logged by this device.
    log.clear();
    int fd = open_touch(c.name, index++);
    touch_b(fd, {{600, 40}});
    EXPECT_EQ(drain_keys(), std::vector<int>());
    EXPECT_TRUE(log.contains("[Touch] Could not open virtual keys file")) << log.dump();
    // The generated keys are still there.
    touch_b(fd, {{kW / 2, 105}});
    EXPECT_EQ(drain_keys(), std::vector<int>({1}));
  }
}

TEST_F(VkeysTest, ADeviceWithoutANameGetsNoVirtualKeysWhenBoardKeysAreOn) {
  auto nameless = FakeEvdev::install(kernel, "/dev/input/event0");
  nameless->set_touch_range(kW, kH);
  int fd = kdev_open("/dev/input/event0", O_RDONLY);
  touch_b(fd, {{kW / 2, 105}});
  EXPECT_EQ(drain_keys(), std::vector<int>({1})) << "without a Menu key the name is not asked";

  input_reset();
  enable_board_keys();
  // The descriptor is the same as before, so this relies on the reset having dropped its record:
  // only a new record builds its table again and asks for the name.
  touch_b(fd, {{kW / 2, 105}});
  EXPECT_EQ(drain_keys(), std::vector<int>());
  EXPECT_TRUE(log.contains("[Touch] Could not find virtual keys device name"));
  // The failed name query ends the build before the generated keys are added, so even the menu
  // rows are missing.
  EXPECT_EQ(input_touch_device(fd)->key_count, 0);
}

}  // namespace
