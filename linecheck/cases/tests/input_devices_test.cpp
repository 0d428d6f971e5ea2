// Input devices of the cases: the finder opens the first device whose name
// holds a pattern; the reader takes one event from a few of them and lets go
// of those whose input ended.
#include "cases/input_devices.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/kernel.h"
#include "platform/host/testing/fake_clock.h"
#include "platform/host/testing/fake_evdev.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

using hosttest::FakeEvdev;
using Record = std::vector<std::string>;

namespace {

// Finder and reader run against fake devices here, and the clock is fake too, so waiting times can
// be checked exactly.
class InputDevicesTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeEvdev> device(int n, const std::string& name) {
    auto dev = FakeEvdev::install(kernel, "/dev/input/event" + std::to_string(n));
    dev->set_name(name);
    return dev;
  }
  hosttest::FixtureRoot root;
  hosttest::LogCapture log;
  hosttest::FakeClock clock;
  hosttest::FakeKernel kernel;
};

// ---- finder ----

TEST_F(InputDevicesTest, ReturnsTheFirstMatchOpenAndNonBlocking) {
  // Device 0 is opened, compared and closed. Device 1 matches because the pattern only has to
  // occur somewhere in the name, so the exact match at 2 is never opened.
  device(0, "gpio-keys");
  device(1, "fake goodix_ts panel");
  device(2, "goodix_ts");
  int fd = get_sensor_name("goodix_ts");
  ASSERT_GE(fd, 0);
  // Without O_NONBLOCK a read on a quiet device could block the caller.
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(kernel.opened(), (Record{"/dev/input/event0", "/dev/input/event1"}));
  EXPECT_EQ(kernel.open_node_count(), 1) << "the device that did not match is closed";
  EXPECT_TRUE(log.contains("open 'fake goodix_ts panel' OK")) << log.dump();
  kdev_close(fd);
}

TEST_F(InputDevicesTest, TheScanEndsAtTheFirstMissingNumber) {
  for (int n = 0; n < 4; n++) device(n, "dev" + std::to_string(n));
  // Number 4 is missing, so the scan stops there and the matching device at 5 stays out of reach.
  device(5, "wanted");
  EXPECT_EQ(get_sensor_name("wanted"), -1);
  EXPECT_EQ(kernel.opened().size(), 4u);
  EXPECT_EQ(kernel.open_node_count(), 0);
  EXPECT_TRUE(log.contains("stat '/dev/input/event4' error!")) << log.dump();
}

TEST_F(InputDevicesTest, AnOpenFailureSkipsToTheNextNumber) {
  device(0, "wanted");
  device(1, "wanted");
  // EACCES is 13, the number in the log line below. An open that fails is skipped, whereas a
  // missing number ends the scan.
  kernel.fail_open("/dev/input/event0", EACCES);
  int fd = get_sensor_name("wanted");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(kernel.opened().back(), "/dev/input/event1");
  EXPECT_TRUE(log.contains("Failed to open /dev/input/event0[13]")) << log.dump();
  kdev_close(fd);
}

TEST_F(InputDevicesTest, ANameOfSixtyFourBytesIsTerminated) {
  // 60 times n plus "tail" fill exactly 64 bytes, and "beyond" starts at the 65th. A search for
  // "tail" therefore succeeds, while "tailb" would need one byte more than is read.
  std::string name(64, 'n');
  name.replace(60, 4, "tail");
  device(0, name + "beyond");
  device(1, "other");
  int fd = get_sensor_name("tail");
  ASSERT_GE(fd, 0) << "the 64 bytes read are the name";
  kdev_close(fd);
  EXPECT_EQ(get_sensor_name("tailb"), -1);
  // The newline directly after the 64 characters shows that nothing beyond them was printed.
  EXPECT_TRUE(log.contains("dev name = " + name + "\n")) << log.dump();
}

// ---- reader ----

const int kWaitMs = 700;

// The result is the slot in fds whose event was read, or -1. A device that hung up or fails its
// reads is closed and its slot set to -1, even if an event was still queued. Half an event gives
// -1 too but leaves the device open. After a hang-up on the first, the same call still delivers
// the second's event.
TEST_F(InputDevicesTest, ReaderTakesOneEventAndLetsGoOfDevicesThatEnded) {
  struct Case {
    const char* what;
    std::function<void(FakeEvdev& first, FakeEvdev& second)> world;
    int index;          // the reader's result
    int code;           // of the event read, when one was
    bool first_closed;  // the first device was closed and its slot is -1
    const char* log;    // a line logged under the reader's name, or NULL
  } cases[] = {
      {"an event on each: the first in order",
       [](FakeEvdev& a, FakeEvdev& b) {
         a.send(EV_ABS, 1, 5);
         b.send(EV_ABS, 2, 6);
       },
       0, 1, false, nullptr},
      {"an event on the second only", [](FakeEvdev&, FakeEvdev& b) { b.send(EV_ABS, 2, 6); }, 1, 2,
       false, nullptr},
      {"the first hung up, an event on the second",
       [](FakeEvdev& a, FakeEvdev& b) {
         a.hang_up();
         b.send(EV_ABS, 2, 6);
       },
       1, 2, true, "read event too small 0"},
      {"the first fails its reads",
       [](FakeEvdev& a, FakeEvdev&) {
         a.send(EV_ABS, 1, 5);
         a.fail_reads(EIO);
       },
       -1, 0, true, "read event failed"},
      {"half an event on the first",
       [](FakeEvdev& a, FakeEvdev&) {
         struct input_event ev = {};
         a.send_bytes(&ev, sizeof(ev) / 2);
       },
       -1, 0, false, "read event too small"},
  };
  for (const Case& c : cases) {
    // Every case runs twice, because a null name must change only the logging, not the result or
    // the closing.
    for (const char* who : {"reader", static_cast<const char*>(nullptr)}) {
      SCOPED_TRACE(std::string(c.what) + (who != nullptr ? ", named" : ", unnamed"));
      hosttest::FixtureRoot fresh;
      hosttest::FakeKernel k;
      auto a = FakeEvdev::install(k, "/dev/input/event0");
      auto b = FakeEvdev::install(k, "/dev/input/event1");
      a->set_name("first");
      b->set_name("second");
      int fds[2] = {get_sensor_name("first"), get_sensor_name("second")};
      ASSERT_GE(fds[0], 0);
      ASSERT_GE(fds[1], 0);
      // Kept aside, since the reader may overwrite the slot with -1 and the number is needed to
      // look for it among the closed ones.
      const int first = fds[0];
      c.world(*a, *b);
      // Removes the finder's lines, so what is checked below comes from the reader.
      log.clear();

      struct input_event ev = {};
      EXPECT_EQ(c.index, read_input_event(who, fds, 2, kWaitMs, &ev));
      if (c.index >= 0) {
        EXPECT_EQ(c.code, ev.code);
      }
      if (c.first_closed) {
        EXPECT_EQ(-1, fds[0]);
        std::vector<int> closed = k.closed();
        EXPECT_NE(closed.end(), std::find(closed.begin(), closed.end(), first));
      } else {
        EXPECT_EQ(first, fds[0]);
      }
      // Works in both directions. Where no line is expected, the search is for "reader: " alone
      // and must find nothing; where one is expected, it must appear only in the named run.
      EXPECT_EQ(c.log != nullptr && who != nullptr,
                log.contains(std::string("reader: ") + (c.log != nullptr ? c.log : "")))
          << log.dump();
      if (who == nullptr) {
        EXPECT_FALSE(log.contains("read event")) << log.dump();
      }
      for (int fd : fds) {
        // Slots the reader has let go of hold -1 and must not be closed a second time.
        if (fd >= 0) kdev_close(fd);
      }
    }
  }
}

TEST_F(InputDevicesTest, ReaderWaitsOnTheClockSeam) {
  struct Case {
    const char* what;
    bool open;
  } cases[] = {
      {"no device open: it only sleeps", false},
      {"an open device that stays quiet", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dev = device(0, "quiet");
    // Slot 0 is -1 in both rounds, so the reader also has to skip an empty slot ahead of an open
    // one.
    int fds[2] = {-1, c.open ? get_sensor_name("quiet") : -1};
    const int64_t before = clock.slept_ms();
    struct input_event ev;
    EXPECT_EQ(-1, read_input_event("reader", fds, 2, kWaitMs, &ev));
    // Both rounds must use up the full 700 ms on the fake clock, even with nothing open to wait
    // on; otherwise a caller that loops would spin.
    EXPECT_EQ(kWaitMs, clock.slept_ms() - before);
    EXPECT_EQ(c.open, fds[1] >= 0) << "a quiet device stays open";
    if (fds[1] >= 0) kdev_close(fds[1]);
  }
}

}  // namespace
