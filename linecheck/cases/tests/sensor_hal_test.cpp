// Sensor access: loading the HAL once, finding sensors by name, switching
// them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "cases/sensor_hal.h"
#include "platform/host/testing/fake_sensors.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/wait.h"

using Record = std::vector<std::string>;

namespace {

const char kList[] =
    "sensor 10 1 Accelerometer Sensor\n"
    "sensor 11 6 BMP280 Pressure Sensor v2\n"
    "sensor 12 6 Pressure\n"
    "sensor 13 4 Gyroscope Sensor\n";

class SensorHalTest : public ::testing::Test {
 protected:
  void SetUp() override { sensor_hal_reset(); }
  void TearDown() override { sensor_hal_reset(); }

  hosttest::FixtureRoot root;
  hosttest::LogCapture log;
};

TEST_F(SensorHalTest, LoadsOnceAndKeepsTheList) {
  hosttest::FakeSensors hal;
  hal.script(kList);
  ASSERT_EQ(sensor_load(), 0);
  EXPECT_EQ(sensor_count, 4);
  EXPECT_EQ(hal.record(), (Record{"open poll", "list 4"}));
  EXPECT_TRUE(log.contains("sensor_load: sensor list get success!!count = 4!")) << log.dump();

  hal.clear_record();
  EXPECT_EQ(sensor_load(), 0);
  EXPECT_EQ(hal.record(), Record{}) << "a second load makes no HAL call";
}

TEST_F(SensorHalTest, FailuresLeaveTheHalClosedAndTheNextCallRetries) {
  {
    // No module library at all.
    EXPECT_EQ(sensor_load(), -1);
    EXPECT_TRUE(log.contains("mmitest hw_get_module() failed (No such file or directory)"))
        << log.dump();
  }
  {
    // A library without the module symbol.
    root.write(hosttest::FakeSensors::module_path(), "not a library");
    EXPECT_EQ(sensor_load(), -1);
  }
  hosttest::FakeSensors hal;
  hal.script(std::string(kList) + "fail open 19\n");
  EXPECT_EQ(sensor_load(), -1);
  EXPECT_TRUE(log.contains("mmitest sensors_open() failed (No such device)")) << log.dump();
  EXPECT_EQ(sensor_device, nullptr);
  EXPECT_EQ(sensor_count, 0);

  hal.script(kList);
  hal.clear_record();
  EXPECT_EQ(sensor_load(), 0);
  EXPECT_EQ(hal.record(), (Record{"open poll", "list 4"}));
}

TEST_F(SensorHalTest, FindsTheFirstSensorWhoseNameContainsTheText) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kList) + "sensor 14 8 -\n");
  ASSERT_EQ(sensor_load(), 0);
  struct Case {
    const char* name;
    int index;
  } cases[] = {
      {"Pressure", 1},  {"Accelerometer Sensor", 0},   {"Gyroscope", 3},
      {"Sensor v2", 1}, {"Magnetic field Sensor", -1}, {"gyroscope", -1},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(getSensorId(c.name), c.index) << c.name;
  EXPECT_TRUE(log.contains("getSensorId: failed to get the sensor ID!!"));
}

TEST_F(SensorHalTest, ABrokenListIsEmpty) {
  struct Case {
    const char* script;
    int count;
  } cases[] = {
      {"sensor 1 8 -\ncount 1\n", 1},  // a nameless sensor is listed but never found
      {"sensor 1 8 Proximity Sensor\ncount -3\n", 0},
  };
  for (const Case& c : cases) {
    hosttest::FixtureRoot fresh;
    sensor_hal_reset();
    hosttest::FakeSensors hal;
    hal.script(c.script);
    ASSERT_EQ(sensor_load(), 0) << c.script;
    EXPECT_EQ(sensor_count, c.count) << c.script;
    EXPECT_EQ(getSensorId("Proximity"), -1) << c.script;
    EXPECT_EQ(sensor_enable("Proximity"), -1) << c.script;
    EXPECT_EQ(hal.record("activate"), Record{}) << c.script;
  }
}

TEST_F(SensorHalTest, SwitchingOnGoesOffOnAndSetsThePeriodInNanoseconds) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kList) + "fail activate_on 13\nfail activate_off 11 16\n");
  ASSERT_EQ(sensor_load(), 0);
  struct Case {
    const char* what;
    int index, period, enable;
    int result;
    Record calls;
  } cases[] = {
      {"on", 0, 50, 1, 0, {"activate 10 0", "activate 10 1", "setDelay 10 50000000"}},
      {"off", 0, 50, 0, 0, {"activate 10 0"}},
      {"on fails", 3, 1, 1, -EIO, {"activate 13 0", "activate 13 1"}},
      {"off fails, on asked", 1, 1, 1, -16, {"activate 11 0"}},
      {"off fails, off asked", 1, 1, 0, 0, {"activate 11 0"}},
  };
  for (const Case& c : cases) {
    hal.clear_record();
    EXPECT_EQ(sensor_activate(c.index, c.period, c.enable), c.result) << c.what;
    EXPECT_EQ(hal.record(), c.calls) << c.what;
  }
}

TEST_F(SensorHalTest, EnableAndDisableByName) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kList) + "fail activate_off 12\n");
  ASSERT_EQ(sensor_load(), 0);
  EXPECT_EQ(sensor_enable("Gyroscope"), 3);
  EXPECT_EQ(hal.record("setDelay"), Record{"setDelay 13 50000000"});
  EXPECT_EQ(sensor_enable("Magnetic"), -1);

  // A sensor that cannot be switched off cannot be switched on.
  hal.script("sensor 12 6 Pressure\nfail activate_off 12\n");
  sensor_hal_reset();
  ASSERT_EQ(sensor_load(), 0);
  EXPECT_EQ(sensor_enable("Pressure"), -1);
  EXPECT_TRUE(log.contains("sensor_enable: activate_sensors(ON) for 'Pressure'failed[5]"))
      << log.dump();

  hal.clear_record();
  EXPECT_EQ(sensor_disable("Pressure"), 0);
  EXPECT_EQ(sensor_disable("Light"), -1);
  EXPECT_EQ(hal.record(), Record{"activate 12 0"});
}

TEST_F(SensorHalTest, EnableAllStopsAtTheFirstFailure) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kList) + "fail activate_on 11\n");
  ASSERT_EQ(sensor_load(), 0);
  hal.clear_record();
  EXPECT_EQ(enable_sensor(), 0);
  EXPECT_EQ(hal.record(), (Record{"activate 10 0", "activate 10 1", "setDelay 10 1000000",
                                  "activate 11 0", "activate 11 1"}));
  hal.clear_record();
  EXPECT_EQ(disable_all_sensors(), 0);
  EXPECT_EQ(hal.record(),
            (Record{"activate 10 0", "activate 11 0", "activate 12 0", "activate 13 0"}));
}

TEST_F(SensorHalTest, PollHandsOnTheScriptedBatches) {
  hosttest::FakeSensors hal;
  hal.script(std::string(kList) +
             "batch 0\nevent 4 1.5 -2 3\nevent 0 0 0 0\nbatch 0\nevent 6 1013.25 0 0 99\n"
             "pollfail 22\n");
  ASSERT_EQ(sensor_load(), 0);
  sensors_event_t events[16];
  ASSERT_EQ(sensor_poll(events, 16), 2);
  EXPECT_EQ(events[0].version, 104);
  EXPECT_EQ(events[0].type, SENSOR_TYPE_GYROSCOPE);
  EXPECT_EQ(events[0].sensor, 13);
  EXPECT_FLOAT_EQ(events[0].data[1], -2.0f);
  EXPECT_EQ(events[1].type, 0);
  ASSERT_EQ(sensor_poll(events, 16), 1);
  EXPECT_EQ(events[0].version, 99);
  EXPECT_FLOAT_EQ(events[0].data[0], 1013.25f);
  EXPECT_EQ(sensor_poll(events, 16), -22);
  EXPECT_EQ(sensor_poll(events, 16), -22);
}

// Tests let time move only while every reader waits in the HAL, so a poll
// that has been woken must stop counting as waiting at once, not only once
// its thread runs again, which a loaded machine may put off.
TEST_F(SensorHalTest, AWokenPollNoLongerCountsAsWaiting) {
  hosttest::FakeSensors hal;
  struct Case {
    const char* what;
    const char* script;
    void (*wake)(const hosttest::FakeSensors& hal);
    int waiting;  // right after the wake
  } cases[] = {
      {"idle, switched off", "idle block\n",
       [](const hosttest::FakeSensors&) { sensor_disable("Accelerometer"); }, 0},
      {"idle, an event pushed", "idle block\n",
       [](const hosttest::FakeSensors& h) { h.push(SENSOR_TYPE_ACCELEROMETER, 0, 0, 0); }, 0},
      {"pollblock, switched off", "pollblock\n",
       [](const hosttest::FakeSensors&) { sensor_disable("Accelerometer"); }, 0},
      {"pollhang, switched off", "pollhang\n",
       [](const hosttest::FakeSensors&) { sensor_disable("Accelerometer"); }, 1},
      {"pollhang, released", "pollhang\n", [](const hosttest::FakeSensors& h) { h.release(); }, 0},
  };
  for (const Case& c : cases) {
    sensor_hal_reset();
    hal.script(std::string(kList) + c.script);
    ASSERT_EQ(sensor_load(), 0) << c.what;
    std::thread reader([] {
      sensors_event_t events[16];
      sensor_poll(events, 16);
    });
    EXPECT_TRUE(hosttest::poll_until([] { return hosttest::FakeSensors::waiting() == 1; }))
        << c.what;
    c.wake(hal);
    EXPECT_EQ(c.waiting, hosttest::FakeSensors::waiting()) << c.what;
    hal.release();
    reader.join();
    EXPECT_EQ(0, hosttest::FakeSensors::waiting()) << c.what;
  }
}

}  // namespace
