// Sensor tests against fake input devices, a fake accelerometer chip and the
// fake sensors module, on a memory screen and a fake clock.
#include <errno.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <math.h>
#include <stdio.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/sensor_cases.h"
#include "cases/sensor_hal.h"
#include "cases/sensor_reader.h"
#include "cases/tests/parked_readers.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "platform/host/testing/fake_evdev.h"
#include "display/tests/frame_check.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fake_sensors.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

using Record = std::vector<std::string>;

namespace {

const uint32_t kRed = 0xFF0000;
const uint32_t kGreen = 0x00FF00;

TEST(SensorPassRules, Accelerometer) {
  struct Case {
    int value;
    bool passes;
  } cases[] = {{1000, true},   {100, false},   {2000, false},    {174, false},    {175, true},
               {1873, true},   {1874, false},  {-1000, true},    {-174, false},   {-1873, true},
               {500000, true}, {10001, false}, {2000000, false}, {-500000, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.passes, asensor_axis_passes(c.value) != 0) << c.value;
  }
}

TEST(SensorPassRules, Gyroscope) {
  struct Case {
    float value;
    bool passes;
  } cases[] = {{6.9f, true},  {7.0f, false},     {3.99f, false},     {4.0f, true},
               {-6.9f, true}, {-7.0f, false},    {-3.99f, false},    {5000.0f, false},
               {NAN, false},  {INFINITY, false}, {-INFINITY, false}, {3e9f, false},
               {-3e9f, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.passes, gsensor_axis_passes(c.value) != 0) << c.value;
  }
}

TEST(SensorPassRules, MagneticPressureAndLight) {
  struct Magnetic {
    float reference, value;
    bool moved;
  } moves[] = {{100, 80, false},  {100, 79, true},   {100, 120.5f, false},   {100, 121, true},
               {100, NAN, false}, {NAN, 100, false}, {100, INFINITY, false}, {-INFINITY, 0, false},
               {0, 3e9f, false},  {3e9f, 0, false},  {-3e9f, 3e9f, false},   {1e9f, -1e9f, true}};
  for (const Magnetic& m : moves) {
    EXPECT_EQ(m.moved, msensor_axis_moved(m.reference, m.value) != 0)
        << m.reference << " to " << m.value;
  }

  struct Pressure {
    float value, previous;
    bool counts;
  } readings[] = {{1013.2f, 0, true}, {1013.2f, 1013.2f, false},
                  {899.9f, 0, false}, {1100.1f, 0, false},
                  {900, 0, true},     {1100, 0, true}};
  for (const Pressure& r : readings) {
    EXPECT_EQ(r.counts, pressure_reading_counts(r.value, r.previous) != 0) << r.value;
  }

  struct Lux {
    std::vector<int> values;
    int passes_at;  // index of the reading that passes, -1 none
  } sequences[] = {{{0, 0, 5, 7}, 3}, {{5, 5, 5}, -1}, {{3, 0}, 1}, {{0, 0, 0}, -1}};
  for (const Lux& s : sequences) {
    lux_state state = {0, 0};
    int at = -1;
    for (size_t i = 0; i < s.values.size() && at < 0; i++) {
      if (lux_reading_passes(&state, s.values[i])) at = (int)i;
    }
    EXPECT_EQ(s.passes_at, at) << s.values.size();
  }
}

// The accelerometer chip: answers its axis count and records the flag writes.
class AccelChip : public hosttest::FakeNode {
 public:
  explicit AccelChip(int axes) : axes_(axes) {}
  int ioctl(int, unsigned long request, void* arg) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (request == 0x80044D27) {
      *(int*)arg = axes_;
      return 0;
    }
    if (request == 0x40044D40) {
      flags_.push_back(*(int*)arg);
      return 0;
    }
    errno = ENOTTY;
    return -1;
  }
  std::vector<int> flags() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return flags_;
  }

 private:
  int axes_;
  mutable std::mutex mutex_;
  std::vector<int> flags_;
};

class SensorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    ui_clear_key_queue();
    sensor_hal_reset();
    pcba_phone = MODE_PHONE;
    op.clock().set_real_wait_ms(50);
  }
  void TearDown() override {
    for (std::thread& t : feeders_) t.join();
    sensor_hal_reset();
  }
  static void set(char* field, const char* value) { snprintf(field, DEV_NAME_LEN, "%s", value); }
  std::shared_ptr<hosttest::FakeEvdev> device(int n, const char* name) {
    auto dev = hosttest::FakeEvdev::install(kernel, "/dev/input/event" + std::to_string(n));
    dev->set_name(name);
    return dev;
  }
  // Runs `send` once the condition of the opens holds.
  void feed(std::function<bool()> opened, std::function<void()> send) {
    feeders_.emplace_back([opened, send] {
      if (opened()) send();
    });
  }
  int64_t fake_ms() {
    struct timespec t = op.clock().now();
    return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
  }

  hosttest::FixtureRoot root;
  hosttest::FakeKernel kernel;
  MemoryScreen screen;
  OperatorScript op;
  // Time moves only while every sensor reader waits inside the HAL.
  ParkedReaders parked{hosttest::FakeSensors::waiting};
  hosttest::LogCapture log;
  std::vector<std::thread> feeders_;
};

// The accelerometer screen once its reader passed every axis: each "Pass!"
// beside its axis, drawn by the reader, and the verdict below them.
void expect_accelerometer_passed(const frametest::frame& f) {
  using namespace frametest;
  EXPECT_TRUE(row_reads(f, 2, {{0, "The Info of the Sensor:", kWhite}}));
  EXPECT_TRUE(row_reads(f, 3, {{0, "mxc400x", kWhite}}));
  EXPECT_TRUE(rows_blank(f, 4, 4));
  EXPECT_TRUE(row_reads(f, 5, {{0, "Accelerometer Sensor Testing...", kWhite}}));
  EXPECT_TRUE(row_reads(f, 6, {{0, "Please Put the Phone in X/Y/Z!", kWhite}}));
  EXPECT_TRUE(row_reads(f, 7, {{0, "X-axis:", kGreen}, {8, "Pass!", kGreen}}));
  EXPECT_TRUE(row_reads(f, 8, {{0, "Y-axis:", kGreen}, {8, "Pass!", kGreen}}));
  EXPECT_TRUE(row_reads(f, 9, {{0, "Z-axis:", kGreen}, {8, "Pass!", kGreen}}));
  EXPECT_TRUE(row_reads(f, 10, {{0, "Test Pass!", kGreen}}));
  EXPECT_TRUE(rows_blank(f, 11, 30));
}

TEST_F(SensorTest, AccelerometerPassesOnEveryAxis) {
  struct Case {
    const char* what;
    int chip;  // axis count, 0: a regular file (the ioctls fail)
    std::vector<int> flags;
    std::vector<int> axes_sent;
  } cases[] = {
      {"three-axis chip", 3, {1}, {0, 1, 2}},
      {"two-axis chip passes Z at once", 2, {}, {0, 1}},
      {"chip without ioctls", 0, {}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    hosttest::FakeKernel kernel;
    results_reset();
    log.clear();
    set(g_case_config.acc_dev_name, "mxc400x");
    auto chip = std::make_shared<AccelChip>(c.chip);
    if (c.chip > 0) {
      kernel.add("/dev/mxc400x", chip);
    } else {
      root.write("/dev/mxc400x", "");
    }
    auto dev = hosttest::FakeEvdev::install(kernel, "/dev/input/event0");
    dev->set_name("mxc400x-accel");
    std::vector<int> axes = c.axes_sent;
    std::thread feeder([dev, axes] {
      if (!dev->wait_opens(1)) return;
      const int values[3] = {1000, -1000, 500000};
      for (int axis : axes) {
        dev->send(EV_ABS, axis, values[axis]);
        dev->send(EV_SYN, SYN_REPORT, 0);
      }
    });
    EXPECT_EQ(1, test_asensor_start()) << c.what << log.dump();
    feeder.join();
    EXPECT_EQ(1, phone_results[31].result) << c.what;
    EXPECT_EQ(c.flags, chip->flags()) << c.what;
    EXPECT_TRUE(log.contains("asensor_thread: z_pass")) << c.what;
    EXPECT_EQ(c.chip == 0, log.contains("Set G-sensor get axies error")) << c.what;
    EXPECT_TRUE(screen.row_has(10, kGreen)) << c.what << ": \"Test Pass!\"";
    EXPECT_EQ(0, kernel.open_node_count()) << c.what;
    expect_accelerometer_passed(screen.last_frame());
  }
}

TEST_F(SensorTest, AccelerometerWithoutADeviceFailsAfterTwentySeconds) {
  struct Case {
    const char* what;
    const char* name;
    bool failed_text;
  } cases[] = {{"no name configured", "", false}, {"no matching device", "mxc400x", true}};
  for (const Case& c : cases) {
    results_reset();
    log.clear();
    set(g_case_config.acc_dev_name, c.name);
    device(0, "other");
    int64_t start = fake_ms();
    EXPECT_EQ(2, test_asensor_start()) << c.what;
    int64_t took = fake_ms() - start;
    EXPECT_GE(took, 20000) << c.what;
    EXPECT_LT(took, 22000) << c.what;
    EXPECT_EQ(2, phone_results[31].result) << c.what;
    EXPECT_EQ(!c.failed_text, log.contains("mmitest get tp sensor  failed")) << c.what;
    // "Open Sensor Failed!!" below the axes, then "Test Fail!".
    EXPECT_TRUE(screen.row_has(10, kRed)) << c.what;
    EXPECT_EQ(c.failed_text, screen.row_has(11, kRed)) << c.what;
  }
}

// Polls with nothing due wait, as a real HAL's do.
const char kSensors[] =
    "idle block\n"
    "sensor 13 4 Gyroscope Sensor\n"
    "sensor 20 2 Magnetic field Sensor\n"
    "sensor 30 6 BMP280 Pressure Sensor\n";

TEST_F(SensorTest, GyroscopePassesOnEveryAxisAndAPollFailureFails) {
  hosttest::FakeSensors hal;
  struct Case {
    const char* what;
    const char* events;
    int verdict;
  } cases[] = {
      {"all three axes",
       "batch 0\nevent 4 5.0 0 0 77\nevent 4 0 -6.9 0\nevent 0 0 0 0\nevent 4 0 0 4.0\n", 1},
      {"a poll failure before Z", "batch 0\nevent 4 6.9 -4 3.99\npollfail\n", 2},
      {"values just outside", "batch 0\nevent 4 7.0 3.99 -7\npollfail\n", 2},
  };
  for (const Case& c : cases) {
    sensor_hal_reset();
    results_reset();
    log.clear();
    hal.script(std::string(kSensors) + c.events);
    hal.clear_record();
    EXPECT_EQ(c.verdict, test_gsensor_start()) << c.what;
    EXPECT_EQ(c.verdict, phone_results[34].result) << c.what;
    Record switched = hal.record("activate");
    Record delays = hal.record("setDelay");
    EXPECT_EQ((Record{"activate 13 0", "activate 13 1", "activate 13 0"}), switched) << c.what;
    EXPECT_EQ((Record{"setDelay 13 50000000"}), delays) << c.what;
    EXPECT_TRUE(screen.row_has(9, c.verdict == 1 ? kGreen : kRed)) << c.what;
  }
  EXPECT_TRUE(log.contains("incorrect event version (version=104, expected=104)"));
  EXPECT_TRUE(log.contains("mmitest poll() failed"));
}

// Waits (real time, bounded for a broken test) until no reader runs.
bool readers_gone() {
  for (int i = 0; i < 10000 && sensor_readers_running() > 0; i++) {
    struct timespec ms = {0, 1000000};
    nanosleep(&ms, nullptr);
  }
  return sensor_readers_running() == 0;
}

TEST_F(SensorTest, HalTestsEndInTheirBoundWhenThePollDoesNotReturn) {
  hosttest::FakeSensors hal;
  ScreenText text;
  struct Case {
    const char* what;
    int (*handler)(void);
    int id;
    const char* poll;  // the fake HAL's poll
    int key;           // the operator's, 0 for none
    int64_t bound_ms;  // fake time the handler may take
    int result;
    int no_answer_row;  // where the red line is, 0 for none
  } cases[] = {
      // The reader's 19 s, a grace, the switch-off and a grace.
      {"gyroscope, poll blocks until switched off", test_gsensor_start, 34, "pollblock", 0,
       19000 + 2000 + 2000, 2, 0},
      {"gyroscope, poll never returns", test_gsensor_start, 34, "pollhang", 0, 23000, 2, 9},
      // The reader's first second, then the operator's pass and two graces.
      {"magnetic, poll blocks", test_msensor_start, 32, "pollblock", KEY_VOLUMEDOWN, 5000, 1, 0},
      {"magnetic, poll never returns: the pass does not stand", test_msensor_start, 32, "pollhang",
       KEY_VOLUMEDOWN, 5000, 2, 12},
      {"pressure, poll blocks", test_psensor_start, 36, "pollblock", KEY_VOLUMEDOWN, 4000, 1, 0},
      {"pressure, poll never returns", test_psensor_start, 36, "pollhang", KEY_VOLUMEDOWN, 4000, 2,
       7},
  };
  for (const Case& c : cases) {
    sensor_hal_reset();
    results_reset();
    log.clear();
    text.clear();
    hal.script(std::string(kSensors) + c.poll + "\n");
    if (c.key != 0)
      op.press_when(c.key, [&] { return parked.settle() && hosttest::FakeSensors::waiting() > 0; });
    int64_t start = fake_ms();
    EXPECT_EQ(c.result, c.handler()) << c.what;
    EXPECT_LE(fake_ms() - start, c.bound_ms) << c.what;
    EXPECT_EQ(c.result, phone_results[c.id].result) << c.what;
    EXPECT_EQ(c.no_answer_row != 0, text.has(SENSOR_NO_ANSWER_TEXT, kRed)) << c.what << text.dump();
    if (c.no_answer_row != 0) {
      EXPECT_TRUE(screen.row_has(c.no_answer_row, kRed)) << c.what;
      EXPECT_EQ(1, sensor_readers_given_up()) << c.what;
      // Let the poll return at last: the reader ends and touches nothing.
      const size_t drawn = text.all().size();
      const int flips = screen.flips();
      hal.release();
      EXPECT_TRUE(readers_gone()) << c.what;
      EXPECT_EQ(drawn, text.all().size()) << c.what;
      EXPECT_EQ(flips, screen.flips()) << c.what;
      EXPECT_EQ(c.result, phone_results[c.id].result) << c.what;
    }
    EXPECT_TRUE(readers_gone()) << c.what;
    EXPECT_EQ(0, sensor_readers_given_up()) << c.what;
  }
}

TEST_F(SensorTest, AReaderLeftInsideTheHalKeepsTheNextTestsPollOut) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kSensors) + "pollhang\n");
  EXPECT_EQ(2, test_gsensor_start());
  ASSERT_EQ(1, sensor_readers_given_up());
  // The next run's reader finds the HAL busy and fails at once.
  log.clear();
  EXPECT_EQ(2, test_gsensor_start());
  EXPECT_TRUE(log.contains("a poll is still inside the HAL")) << log.dump();
  EXPECT_TRUE(log.contains("gsensor_thread: mmitest poll() failed"));
  hal.release();
  EXPECT_TRUE(readers_gone());
}

TEST_F(SensorTest, GyroscopeVersionAndFlushLines) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kSensors) + "batch 0\nevent 0 0 0 0\nevent 4 5 5 5 77\n");
  EXPECT_EQ(1, test_gsensor_start());
  EXPECT_TRUE(log.contains("gsensor_thread: data flush completed!")) << log.dump();
  EXPECT_TRUE(log.contains("incorrect event version (version=77, expected=104)"));
}

TEST_F(SensorTest, WithoutTheHalTheTestsShowOpenSensorFailedAndStoreNothing) {
  struct Case {
    const char* what;
    int (*handler)(void);
    int id;
    int failed_row;
  } cases[] = {
      {"gyroscope", test_gsensor_start, 34, 9},
      {"magnetic", test_msensor_start, 32, 7},
      {"pressure", test_psensor_start, 36, 5},
  };
  for (const Case& c : cases) {
    sensor_hal_reset();
    log.clear();
    int64_t start = fake_ms();
    EXPECT_EQ(0, c.handler()) << c.what;
    EXPECT_GE(fake_ms() - start, 1000) << c.what;
    EXPECT_EQ(0, phone_results[c.id].result) << c.what;
    EXPECT_TRUE(screen.row_has(c.failed_row, kRed)) << c.what;
    EXPECT_TRUE(log.contains("mmitest hw_get_module() failed")) << c.what;
    EXPECT_LT(sensor_hal_state, 0);
  }
  // The next run opens the HAL it could not open before.
  hosttest::FakeSensors hal;
  hal.script(std::string(kSensors) + "batch 0\nevent 4 5 5 5\n");
  EXPECT_EQ(1, test_gsensor_start());
  EXPECT_EQ(0, sensor_hal_state);
}

TEST_F(SensorTest, ASensorMissingFromTheListFailsToOpen) {
  hosttest::FakeSensors hal;
  hal.script("sensor 1 1 Accelerometer Sensor\n");
  struct Case {
    int (*handler)(void);
    int id;
  } cases[] = {{test_gsensor_start, 34}, {test_msensor_start, 32}, {test_psensor_start, 36}};
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(0, c.handler());
    EXPECT_EQ(0, phone_results[c.id].result);
    EXPECT_TRUE(log.contains("failed to get the sensor ID")) << log.dump();
  }
  EXPECT_EQ(Record{}, hal.record("activate"));
}

TEST_F(SensorTest, MagneticPassesOnMovementAndTakesItsReferenceAnewEachRun) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kSensors) +
             "batch 0\nevent 2 900 900 900\n"  // dropped: the first poll
             "batch 0\nevent 2 100 100 100\nevent 2 79 121 100\nevent 2 100 100 79\n");
  EXPECT_EQ(1, test_msensor_start());
  EXPECT_EQ(1, phone_results[32].result);
  EXPECT_TRUE(log.contains("msensor_thread: mmitest: discard the first time data, data_num = 1"));
  EXPECT_TRUE(log.contains("Msensor_show: mmitest msensor test pass"));
  EXPECT_TRUE(screen.row_has(12, kGreen)) << "\"Test Pass!\"";
  EXPECT_EQ((Record{"activate 20 0", "activate 20 1", "activate 20 0"}), hal.record("activate"));

  // Second run: 20 from a new reference is no movement, though it is far
  // from the first run's.
  log.clear();
  hal.clear_record();
  hal.push(2, 0, 0, 0);
  hal.push(2, 500, 500, 500);
  hal.push(2, 480, 520, 480);
  op.press_when(KEY_POWER, [&] { return hal.record("poll 100 -> 1").size() >= 3; });
  EXPECT_EQ(2, test_msensor_start());
  EXPECT_EQ(2, phone_results[32].result);
  EXPECT_FALSE(log.contains("msensor test pass")) << log.dump();
}

TEST_F(SensorTest, MagneticWithoutEventsEndsOnTheOperatorsKey) {
  hosttest::FakeSensors hal;
  hal.script(kSensors);
  op.press(KEY_POWER);
  EXPECT_EQ(2, test_msensor_start());
  EXPECT_EQ(2, phone_results[32].result);
}

TEST_F(SensorTest, LightAndProximityPass) {
  struct Case {
    const char* what;
    bool light;
  } cases[] = {{"light and proximity", true}, {"no light device configured", false}};
  for (const Case& c : cases) {
    hosttest::FakeKernel kernel;
    results_reset();
    config_reset();
    set(g_case_config.pxy_dev_name, "stk_ps");
    if (c.light) set(g_case_config.lux_dev_name, "stk_als");
    auto pxy = hosttest::FakeEvdev::install(kernel, "/dev/input/event0");
    pxy->set_name("stk_ps");
    auto lux = hosttest::FakeEvdev::install(kernel, "/dev/input/event1");
    lux->set_name("stk_als");
    bool light = c.light;
    std::thread feeder([=] {
      // The light scan opens the proximity device on its way.
      if (!pxy->wait_opens(light ? 2 : 1) || (light && !lux->wait_opens(1))) return;
      if (light) {
        for (int v : {0, 0, 5, 7}) lux->send(EV_ABS, ABS_MISC, v);
      }
      pxy->send(EV_ABS, ABS_DISTANCE, 0);
      pxy->send(EV_SYN, SYN_REPORT, 0);
      pxy->send(EV_ABS, ABS_DISTANCE, 1);
    });
    EXPECT_EQ(1, test_lsensor_start()) << c.what;
    feeder.join();
    EXPECT_EQ(1, phone_results[35].result) << c.what;
    EXPECT_EQ(0, kernel.open_node_count()) << c.what;
  }
}

TEST_F(SensorTest, LightAndProximityWithoutDevicesWaitForTheOperator) {
  set(g_case_config.pxy_dev_name, "stk_ps");
  set(g_case_config.lux_dev_name, "stk_als");
  device(0, "other");
  // Both scans end at the missing event1.
  op.press_when(KEY_POWER, [&] { return log.count("stat '/dev/input/event1' error") >= 2; });
  EXPECT_EQ(2, test_lsensor_start());
  EXPECT_EQ(2, phone_results[35].result);
  EXPECT_TRUE(screen.row_has(8, kRed)) << "\"Open Sensor Failed!!\" for each";
  EXPECT_TRUE(screen.row_has(9, kRed));
}

TEST_F(SensorTest, PressurePassesOnceAndASecondRunStartsClean) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kSensors) + "batch 0\nevent 6 1013.2 0 0\n");
  EXPECT_EQ(1, test_psensor_start());
  EXPECT_EQ(1, phone_results[36].result);
  EXPECT_TRUE(log.contains("psensor_thread: mmitest pressure value=<1013.2>"));
  EXPECT_TRUE(screen.row_has(7, kGreen)) << "\"Test Pass!\"";

  log.clear();
  hal.clear_record();
  hal.push(6, 899.9f, 0, 0);
  hal.push(6, 1100.1f, 0, 0);
  op.press_when(KEY_POWER, [&] { return log.contains("pressure value=<1100.1>"); });
  EXPECT_EQ(2, test_psensor_start());
  EXPECT_EQ(2, phone_results[36].result);
  EXPECT_TRUE(screen.row_has(5, kRed)) << "the value line stays red";
  // The reader waits in the HAL after the key: switched off a grace later,
  // then once more by the case.
  EXPECT_EQ((Record{"activate 30 0", "activate 30 1", "activate 30 0", "activate 30 0"}),
            hal.record("activate"));
}

}  // namespace
