// Input devices and the input thread's handling of events: which nodes are
// opened, which events become keys, relative motion, and dropping devices
// that hang up or fail.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>

#include "display/input.h"
#include "display/tests/device_fixture.h"
#include "platform/host/kernel.h"
#include "platform/host/operator_wait.h"
#include "platform/host/testing/fake_evdev.h"

using hosttest::FakeEvdev;

namespace {

// Tests the input code at two levels. Some tests pass made-up events straight to
// input_handle_event and read the resulting keys with drain_keys; others install fake devices,
// open them with input_open_all and read events back through input_poll. The opened devices and
// the running motion sum outlive a single call, so tests that loop over cases call input_reset
// before each one.
struct Event {
  int type, code, value;
};

class InputTest : public DeviceTest {
 protected:
  // Runs events through the input thread's handling, as read from fd.
  void handle(int fd, const std::vector<Event>& events) {
    // Handles the events on the calling thread, one after another, so their keys can be drained as
    // soon as this returns.
    for (const Event& e : events) {
      struct input_event ev = {};
      ev.type = (__u16)e.type;
      ev.code = (__u16)e.code;
      ev.value = e.value;
      input_handle_event(fd, &ev);
    }
  }

  // A plain (non-touch) device, opened as the input code would.
  int open_keypad() {
    keypad = FakeEvdev::install(kernel, "/dev/input/event0");
    return kdev_open("/dev/input/event0", O_RDONLY);
  }

  // Counts the opened paths that start with prefix; a path shorter than the prefix simply does not
  // match.
  int count_opened(const std::string& prefix) {
    std::vector<std::string> o = kernel.opened();
    return (int)std::count_if(o.begin(), o.end(), [&](const std::string& p) {
      return p.compare(0, prefix.size(), prefix) == 0;
    });
  }

  std::shared_ptr<FakeEvdev> keypad;
};

TEST_F(InputTest, PressesAndRepeatsAreQueuedButNotReleases) {
  int fd = open_keypad();
  // One press and two repeats give three volume keys, while value 0, a release, gives none.
  // KEY_CNT is the first code out of range and is dropped; KEY_CNT - 1 is the last one accepted.
  handle(fd, {{EV_KEY, KEY_VOLUMEDOWN, 1},
              {EV_SYN, SYN_REPORT, 0},
              {EV_KEY, KEY_VOLUMEDOWN, 2},
              {EV_KEY, KEY_VOLUMEDOWN, 2},
              {EV_KEY, KEY_VOLUMEDOWN, 0},
              {EV_KEY, KEY_POWER, 1},
              {EV_KEY, KEY_POWER, 0},
              {EV_KEY, KEY_CNT, 1},
              {EV_KEY, KEY_CNT - 1, 1},
              {EV_MSC, MSC_SCAN, 5},
              {EV_SW, SW_HEADPHONE_INSERT, 1}});
  EXPECT_EQ(drain_keys(), std::vector<int>({KEY_VOLUMEDOWN, KEY_VOLUMEDOWN, KEY_VOLUMEDOWN,
                                            KEY_POWER, KEY_CNT - 1}));
}

TEST_F(InputTest, RelativeMotionGivesOneKeyPerFourUnits) {
  // Reaching 4 in either direction gives one key and sets the sum to 0 instead of subtracting 4.
  // So 9 then 3 gives a single key, with 3 left over, not the three keys that 12 units might
  // suggest.
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<int> keys;
  } cases[] = {
      {"four single steps down",
       {{EV_REL, REL_Y, 1}, {EV_REL, REL_Y, 1}, {EV_REL, REL_Y, 1}, {EV_REL, REL_Y, 1}},
       {KEY_DOWN}},
      {"three steps are not enough",
       {{EV_REL, REL_Y, 1}, {EV_REL, REL_Y, 1}, {EV_REL, REL_Y, 1}},
       {}},
      {"up", {{EV_REL, REL_Y, -2}, {EV_REL, REL_Y, -2}}, {KEY_UP}},
      {"a big step is one key and the sum restarts at 0",
       {{EV_REL, REL_Y, 9}, {EV_REL, REL_Y, 3}},
       {KEY_DOWN}},
      {"eight units are two keys", {{EV_REL, REL_Y, 4}, {EV_REL, REL_Y, 4}}, {KEY_DOWN, KEY_DOWN}},
      {"sync and other relative axes keep the sum",
       {{EV_REL, REL_Y, 2}, {EV_SYN, SYN_REPORT, 0}, {EV_REL, REL_X, 7}, {EV_REL, REL_Y, 2}},
       {KEY_DOWN}},
      {"another event type resets the sum",
       {{EV_REL, REL_Y, 3}, {EV_MSC, MSC_SCAN, 1}, {EV_REL, REL_Y, 3}},
       {}},
      {"opposite motion cancels out",
       {{EV_REL, REL_Y, 3}, {EV_REL, REL_Y, -3}, {EV_REL, REL_Y, 3}},
       {}},
      // The device decides the values: the sum must not overflow.
      {"extreme values",
       {{EV_REL, REL_Y, 3},
        {EV_REL, REL_Y, INT_MAX},
        {EV_REL, REL_Y, -3},
        {EV_REL, REL_Y, INT_MIN}},
       {KEY_DOWN, KEY_UP}},
  };
  int fd = open_keypad();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the sum left by the case before. The three-step case ends at 3, and without this the
    // two -2 steps after it would only reach -1 and give no key.
    input_reset();
    handle(fd, c.events);
    EXPECT_EQ(drain_keys(), c.keys);
  }
}

TEST_F(InputTest, OpensOnlyEventNodesAndAtMostSixteen) {
  std::vector<std::shared_ptr<FakeEvdev>> devices;
  // Four more nodes than the limit; input_open_all still returns 0 and leaves the extra ones
  // unopened.
  for (int i = 0; i < 20; i++) {
    devices.push_back(FakeEvdev::install(kernel, "/dev/input/event" + std::to_string(i)));
  }
  root.write("/dev/input/mouse0", "");
  root.write("/dev/input/mice", "");
  EXPECT_EQ(input_open_all(), 0);
  EXPECT_EQ(count_opened("/dev/input/event"), INPUT_MAX_DEVICES);
  // This prefix covers both mouse0 and mice.
  EXPECT_EQ(count_opened("/dev/input/m"), 0);
}

TEST_F(InputTest, NoInputDirectoryMeansNoDevices) {
  EXPECT_EQ(input_open_all(), 0);
  struct input_event ev;
  EXPECT_EQ(input_poll(&ev, 1), -1);
}

TEST_F(InputTest, PollReturnsTheDeviceAndItsEvent) {
  auto a = FakeEvdev::install(kernel, "/dev/input/event0");
  auto b = FakeEvdev::install(kernel, "/dev/input/event1");
  ASSERT_EQ(input_open_all(), 0);
  struct input_event ev;
  // A second argument of 1 makes the poll return at once, with -1 when nothing is ready. With 0 it
  // may block, so the tests send an event before such a call.
  EXPECT_EQ(input_poll(&ev, 1), -1) << "nothing ready";
  b->send(EV_KEY, KEY_POWER, 1);
  int fd = input_poll(&ev, 0);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(ev.type, EV_KEY);
  EXPECT_EQ(ev.code, KEY_POWER);
  EXPECT_EQ(ev.value, 1);
}

int g_input_waits = 0;  // the test's own thread polls; no lock needed

TEST_F(InputTest, OnlyAPollThatMayBlockReportsAnOperatorWait) {
  operator_wait_set_listener([](enum operator_wait_kind kind) {
    if (kind == OPERATOR_WAIT_INPUT) g_input_waits++;
  });
  g_input_waits = 0;
  auto dev = FakeEvdev::install(kernel, "/dev/input/event0");
  ASSERT_EQ(input_open_all(), 0);
  struct input_event ev;
  EXPECT_EQ(input_poll(&ev, 1), -1);
  EXPECT_EQ(g_input_waits, 0) << "a poll that returns at once waits for nobody";
  dev->send(EV_KEY, KEY_POWER, 1);
  EXPECT_GE(input_poll(&ev, 0), 0);
  // The event was already queued, yet the wait is reported: what counts is that the poll was
  // allowed to block, not that it did.
  EXPECT_EQ(g_input_waits, 1);
  operator_wait_set_listener(nullptr);
}

TEST_F(InputTest, DevicesThatHangUpOrFailAreDropped) {
  struct Case {
    const char* what;
    // Each fault is applied after the devices are opened, so it strikes a descriptor the input
    // code already holds.
    void (*fault)(FakeEvdev&);
  } cases[] = {
      {"hang-up", [](FakeEvdev& d) { d.hang_up(); }},
      {"read error",
       [](FakeEvdev& d) {
         // The queued event makes the device readable, so the poll goes on to the read, which then
         // fails.
         d.send(EV_KEY, KEY_BACK, 1);
         d.fail_reads(ENODEV);
       }},
      {"invalid descriptor", [](FakeEvdev& d) { close(d.last_fd()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These hide the fixture's own root and kernel, so every case starts with no nodes and an open
    // count of zero.
    hosttest::FixtureRoot fresh;
    hosttest::FakeKernel k;
    input_reset();
    auto bad = FakeEvdev::install(k, "/dev/input/event0");
    auto good = FakeEvdev::install(k, "/dev/input/event1");
    ASSERT_EQ(input_open_all(), 0);
    c.fault(*bad);
    // Cleared after the fault, so the message checked below must come from the polling.
    log.clear();

    struct input_event ev;
    good->send(EV_KEY, KEY_VOLUMEUP, 1);
    // The faulty device is looked at, dropped, and the good one still read.
    int fd = -1;
    // A poll that only drops the faulty device may return -1, so a few tries are allowed. None of
    // them can block, so a failure ends the loop instead of hanging the test.
    for (int i = 0; i < 4 && fd < 0; i++) fd = input_poll(&ev, 1);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ev.code, KEY_VOLUMEUP);
    EXPECT_TRUE(log.contains("dropping input device")) << log.dump();
    EXPECT_EQ(k.open_node_count(), 1) << "the dropped device is closed";

    // It is never polled again: a waiting poll does not spin on it.
    bad->fail_reads(0);
    log.clear();
    EXPECT_EQ(input_poll(&ev, 1), -1);
    EXPECT_FALSE(log.contains("dropping input device"));
    good->send(EV_KEY, KEY_VOLUMEDOWN, 1);
    // The good device keeps its descriptor after the other one has been dropped.
    EXPECT_EQ(input_poll(&ev, 0), fd);
    EXPECT_EQ(ev.code, KEY_VOLUMEDOWN);
  }
}

}  // namespace
