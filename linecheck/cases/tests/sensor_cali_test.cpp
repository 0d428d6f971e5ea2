// Sensor calibrations against a fake sensor hub behind the two calibration
// nodes and the fake sensors module.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/sensor_cali.h"
#include "cases/sensor_hal.h"
#include "cases/sensor_reader.h"
#include "cases/tests/parked_readers.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fake_sensors.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/wait.h"

using Texts = std::vector<std::string>;

namespace {

const uint32_t kRed = 0xFF0000;

// The sensor hub: the command node records each command; the result node
// answers the last command with its scripted answer (none: nothing to read).
class FakeHub {
 public:
  // Keeps the bytes exactly as written, count of them, with no terminating zero added or cut off,
  // and reports a full write. A test can therefore compare recorded commands with plain strings,
  // and a stray trailing byte would show up as a difference.
  class Command : public hosttest::FakeNode {
   public:
    explicit Command(FakeHub* hub) : hub_(hub) {}
    ssize_t write(int, const void* buf, size_t count) override {
      std::lock_guard<std::mutex> lock(hub_->mutex_);
      hub_->commands_.emplace_back((const char*)buf, count);
      return (ssize_t)count;
    }

   private:
    FakeHub* hub_;
  };
  // Looks at the last command when it is read, so the answer depends on what was written through
  // Command before. Reading uses nothing up: a second read without a new command gives the same
  // text from its start again.
  class Result : public hosttest::FakeNode {
   public:
    explicit Result(FakeHub* hub) : hub_(hub) {}
    ssize_t read(int, void* buf, size_t count) override {
      std::lock_guard<std::mutex> lock(hub_->mutex_);
      std::string last = hub_->commands_.empty() ? "" : hub_->commands_.back();
      // The count check keeps operator[] from adding an empty entry for a command without a
      // script. An empty answer makes read return 0, which the reader sees as end of file.
      std::string answer = hub_->answers_.count(last) ? hub_->answers_[last] : "";
      size_t n = std::min(count, answer.size());
      memcpy(buf, answer.data(), n);
      return (ssize_t)n;
    }

   private:
    FakeHub* hub_;
  };

  // Both nodes keep a plain pointer to this hub while the kernel shares ownership of the nodes, so
  // the hub has to stay alive for as long as code under test may open or use them.
  explicit FakeHub(hosttest::FakeKernel& kernel) {
    kernel.add(SENSOR_CALI_CMD, std::make_shared<Command>(this));
    kernel.add(SENSOR_CALI_DATA, std::make_shared<Result>(this));
  }
  // The key is the whole command text: "1 8 1" from an automatic run and "1 8" from a manual one
  // are separate entries. Scripting a command again replaces its earlier answer.
  void answer(const std::string& command, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[command] = text;
  }
  // Returns a copy made under the lock, so a check never walks the vector while a write is adding
  // to it.
  Texts commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
  }
  // Drops the commands along with the answers; otherwise the last command of an earlier table row
  // would still select the answer.
  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
    answers_.clear();
  }

 private:
  mutable std::mutex mutex_;
  Texts commands_;
  std::map<std::string, std::string> answers_;
};

// Polls with nothing due wait, as a real HAL's do.
const char kSensors[] =
    "idle block\n"
    "sensor 1 1 Accelerometer Sensor\n"
    "sensor 2 2 Magnetic field Sensor\n"
    "sensor 4 4 Gyroscope Sensor\n"
    "sensor 5 5 Light Sensor\n"
    "sensor 8 8 Proximity Sensor\n";

class CaliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    ui_clear_key_queue();
    sensor_hal_reset();
    pcba_phone = MODE_PHONE;
  }
  // Runs after the test body, when a FakeSensors local to that body is already gone, but while the
  // fixture's kernel, clock and log still exist.
  void TearDown() override { sensor_hal_reset(); }

  hosttest::FixtureRoot root;
  hosttest::FakeKernel kernel;
  // Has to follow kernel, because members are initialised in the order of declaration and the hub
  // registers its nodes there.
  FakeHub hub{kernel};
  MemoryScreen screen;
  OperatorScript op;
  // Time moves only while every sensor reader waits inside the HAL.
  ParkedReaders parked{hosttest::FakeSensors::waiting};
  hosttest::LogCapture log;
};

// Each row runs one handler through the hub's steps 0, 1 and 3. Verdict 1 needs the answer 2 to
// step 1 and 0 to step 3; anything else in the table, an empty or textual answer included, ends in
// verdict 2.
TEST_F(CaliTest, AutomaticCalibrationsDriveTheHub) {
  hosttest::FakeSensors hal;
  hal.script(kSensors);
  struct Case {
    const char* what;
    int (*handler)(void);
    int id;
    int type;
    const char* step1;  // answers
    const char* step3;
    int verdict;
  } cases[] = {
      {"accelerometer", cali_asensor_start, 51, 1, "2\n", "0\n", 1},
      {"gyroscope, step 3 fails", cali_gsensor_start, 52, 4, "2", "5", 2},
      {"magnetic, step 1 fails", cali_msensor_start, 53, 2, "1", "0", 2},
      {"proximity", cali_auto_prosensor_start, 54, 8, "2", "0", 1},
      {"accelerometer, nothing to read", cali_asensor_start, 51, 1, "", "0", 2},
      {"gyroscope, step 3 answers an error text", cali_gsensor_start, 52, 4, "2", "error: -EIO", 2},
      {"accelerometer, step 1 answers an error text", cali_asensor_start, 51, 1, "error: 2", "0",
       2},
  };
  for (const Case& c : cases) {
    results_reset();
    hub.reset();
    // Builds step, sensor type and a final 1: step 3 for the gyroscope, type 4, gives "3 4 1".
    auto cmd = [&](int step) { return std::to_string(step) + " " + std::to_string(c.type) + " 1"; };
    hub.answer(cmd(1), c.step1);
    hub.answer(cmd(3), c.step3);
    struct timespec start = op.clock().now();
    EXPECT_EQ(c.verdict, c.handler()) << c.what;
    EXPECT_GE(op.clock().now().tv_sec - start.tv_sec, 5) << c.what << ": 4 s, then 1 s";
    Texts want = {cmd(0), cmd(1)};
    // Step 3 is expected only after step 1 answered 2. atoi gives 2 for "2\n" but 0 for "" and for
    // "error: 2", so those rows must stop after two commands.
    if (atoi(c.step1) == 2) want.push_back(cmd(3));
    EXPECT_EQ(want, hub.commands()) << c.what;
    EXPECT_EQ(c.verdict, phone_results[c.id].result) << c.what;
    EXPECT_EQ(0, kernel.open_node_count()) << c.what << ": no descriptor left open";
    // Compares two booleans, so it also requires that row 9 holds no red in every row of the table
    // except the failed magnetic one.
    EXPECT_EQ(c.verdict == 2 && c.id == 53, screen.row_has(9, kRed))
        << c.what << ": \"Please Import Cali Data or Recali again!\"";
  }
  // The log gathers over the whole table, so each of these lines has to come from just one of the
  // runs.
  EXPECT_TRUE(log.contains("calibrator_data = 2; 2"));
  EXPECT_TRUE(log.contains("sensor cali cmd write:0 1 1, ret = 0"));
  EXPECT_TRUE(log.contains("read calibrator_data length error"));
}

TEST(HubAnswer, ANumberMustLeadTheAnswer) {
  struct Case {
    const char* text;
    int result, value;
  } cases[] = {{"0\n", 0, 0},  {"  2", 0, 2},          {"-5 rest", 0, -5},
               {"+0", 0, 0},   {"error: -EIO", -1, 0}, {"", -1, 0},
               {"-", -1, 0},   {" \n", -1, 0},         {"x0", -1, 0},
               {"- 2", -1, 0}, {"99999999999", -1, 0}, {"-2147483648", 0, INT_MIN}};
  for (const Case& c : cases) {
    // A marker that no row expects as a parsed value: on failure hub_answer_value must return -1
    // and leave the output untouched. Leading blanks, a sign and trailing text are accepted, but
    // "- 2" is not, nor is 99999999999, which does not fit an int.
    int value = 777;
    EXPECT_EQ(c.result, hub_answer_value(c.text, &value)) << c.text;
    EXPECT_EQ(c.result == 0 ? c.value : 777, value) << c.text;
  }
}

TEST_F(CaliTest, CalibrationsEndInTheirBoundWhenThePollDoesNotReturn) {
  hosttest::FakeSensors hal;
  ScreenText text;
  struct Case {
    const char* what;
    int (*handler)(void);
    int id, type;
    const char* poll;
    int result;
    bool no_answer;
  } cases[] = {
      {"accelerometer, poll blocks until switched off", cali_asensor_start, 51, 1, "pollblock", 1,
       false},
      {"accelerometer, poll never returns", cali_asensor_start, 51, 1, "pollhang", 2, true},
      {"proximity, poll blocks until switched off", cali_auto_prosensor_start, 54, 8, "pollblock",
       1, false},
      {"proximity, poll never returns", cali_auto_prosensor_start, 54, 8, "pollhang", 2, true},
  };
  for (const Case& c : cases) {
    // Each row starts without the HAL state of the row before, so that the script set below
    // applies to a fresh start.
    sensor_hal_reset();
    results_reset();
    hub.reset();
    text.clear();
    hal.script(std::string(kSensors) + c.poll + "\n");
    hal.clear_record();
    const std::string type = std::to_string(c.type);
    // The hub gives passing answers in all rows, so a verdict of 2 can come only from the poll
    // that never returns.
    hub.answer("1 " + type + " 1", "2");
    hub.answer("3 " + type + " 1", "0");
    struct timespec start = op.clock().now();
    EXPECT_EQ(c.result, c.handler()) << c.what;
    struct timespec end = op.clock().now();
    // 4 s before the hub, a grace, the switch-off, a grace, the verdict's second.
    EXPECT_LE(timespec_diff_ms(&end, &start), 4000 + 2000 + 2000 + 1000) << c.what;
    EXPECT_EQ(c.result, phone_results[c.id].result) << c.what;
    EXPECT_EQ(c.no_answer, text.has(SENSOR_NO_ANSWER_TEXT, kRed)) << c.what << text.dump();
    EXPECT_EQ(c.no_answer ? 0 : 1, text.count("Sensor Cali Success！")) << c.what;
    // Switched off at the bound, then once more by the case itself.
    EXPECT_EQ(3u, hal.record("activate " + type + " 0").size()) << c.what;
    // A hung reader is still inside the HAL after the handler has returned. It is let go and
    // waited for here, before the next row resets the HAL.
    if (c.no_answer) {
      hal.release();
      EXPECT_TRUE(hosttest::poll_until([] { return sensor_readers_running() == 0; })) << c.what;
    }
    EXPECT_EQ(0, sensor_readers_running()) << c.what;
  }
}

TEST_F(CaliTest, ProximitySwitchesLightOnFirstAndOffLast) {
  hosttest::FakeSensors hal;
  hal.script(kSensors);
  hub.answer("1 8 1", "2");
  hub.answer("3 8 1", "0");
  ASSERT_EQ(1, cali_auto_prosensor_start());
  // A proximity that does not change sends nothing: its reader waits in the
  // HAL until both are switched off a grace after the hub's answer, and the
  // case switches them off once more.
  EXPECT_EQ((Texts{"activate 5 0", "activate 5 1", "activate 8 0", "activate 8 1", "activate 8 0",
                   "activate 5 0", "activate 8 0", "activate 5 0"}),
            hal.record("activate"));
}

TEST_F(CaliTest, AResultNodeThatCannotBeOpenedFails) {
  hosttest::FakeSensors hal;
  hal.script(kSensors);
  // Only the result node fails to open, so steps 0 and 1 still reach the hub; step 3 is not sent
  // and the verdict is 2.
  kernel.fail_open(SENSOR_CALI_DATA, EACCES);
  EXPECT_EQ(2, cali_gsensor_start());
  EXPECT_EQ((Texts{"0 4 1", "1 4 1"}), hub.commands());
  EXPECT_EQ(2, phone_results[52].result);
  EXPECT_TRUE(log.contains("open sensor cali data: " SENSOR_CALI_DATA " faild")) << log.dump();
}

TEST_F(CaliTest, WithoutTheHalOrTheSensorNothingIsCalibrated) {
  EXPECT_EQ(0, cali_asensor_start()) << "no HAL";
  EXPECT_EQ(Texts{}, hub.commands());
  EXPECT_EQ(0, phone_results[51].result);

  // Created only now, so that the first half runs with no HAL and writes no command. With a HAL
  // but no accelerometer, step 0 is still written; both halves return 0 and leave the result at 0.
  hosttest::FakeSensors hal;
  hal.script("sensor 4 4 Gyroscope Sensor\n");
  EXPECT_EQ(0, cali_asensor_start()) << "no accelerometer";
  EXPECT_EQ(Texts{"0 1 1"}, hub.commands());
  EXPECT_EQ(0, phone_results[51].result);
}

// Manual commands carry no final 1. Each pass waits for the next key, then sends its own step 0,
// "0 8 5" first and "0 8 6" second, followed by steps 1 and 3. Verdict 1 takes both passes; the
// power key at the first prompt fails before any command is sent.
TEST_F(CaliTest, ManualProximityCalibration) {
  hosttest::FakeSensors hal;
  hal.script(kSensors);
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::map<std::string, std::string> answers;
    Texts commands;
    int verdict;
  } cases[] = {
      {"both passes; the pass key is no answer",
       {KEY_VIRTUAL_PASS, KEY_VIRTUAL_NEXT, KEY_VIRTUAL_NEXT},
       {{"1 8", "2"}, {"3 8", "0"}},
       {"0 8 5", "1 8", "3 8", "0 8 6", "1 8", "3 8"},
       1},
      {"fail at the first prompt", {KEY_POWER}, {}, {}, 2},
      {"step 1 of the first pass fails",
       {KEY_VIRTUAL_NEXT},
       {{"1 8", "1"}, {"3 8", "0"}},
       {"0 8 5", "1 8"},
       2},
      {"nothing to read after step 1", {KEY_VIRTUAL_NEXT}, {{"3 8", "0"}}, {"0 8 5", "1 8"}, 2},
  };
  for (const Case& c : cases) {
    results_reset();
    hub.reset();
    for (const auto& a : c.answers) hub.answer(a.first, a.second);
    // Keys are queued before the handler starts and taken in order. The loop does not reset op, so
    // a row lists just the keys its own run uses up.
    for (int key : c.keys) op.press(key);
    EXPECT_EQ(c.verdict, cali_manual_prosensor_start()) << c.what;
    EXPECT_EQ(c.commands, hub.commands()) << c.what;
    EXPECT_EQ(c.verdict, phone_results[54].result) << c.what;
    EXPECT_EQ(0, kernel.open_node_count()) << c.what;
  }
}

TEST_F(CaliTest, SecondManualPassCanFail) {
  hosttest::FakeSensors hal;
  hal.script(kSensors);
  hub.answer("1 8", "2");
  hub.answer("3 8", "0");
  op.press(KEY_VIRTUAL_NEXT);
  // Both passes send the same "3 8", so one scripted answer cannot tell them apart. The condition
  // of the second key press changes it from 0 to 7 between the passes, and returning true lets the
  // key through.
  op.press_when(KEY_VIRTUAL_NEXT, [&] {
    hub.answer("3 8", "7");  // the second pass's step 3 answer
    return true;
  });
  EXPECT_EQ(2, cali_manual_prosensor_start());
  EXPECT_EQ((Texts{"0 8 5", "1 8", "3 8", "0 8 6", "1 8", "3 8"}), hub.commands());
}

TEST_F(CaliTest, CommandWrites) {
  EXPECT_EQ(-1, SenCaliCmd(nullptr));
  EXPECT_EQ(0, SenCaliCmd("0 1 1"));
  // The null command left no record either, since the list holds this one entry alone.
  EXPECT_EQ(Texts{"0 1 1"}, hub.commands()) << "written without its terminating zero";
  kernel.fail_open(SENSOR_CALI_CMD, ENOENT);
  EXPECT_EQ(-1, SenCaliCmd("1 1 1"));
  EXPECT_EQ(0, kernel.open_node_count());
}

}  // namespace
