// Touch screen tests against a fake touch input device on a memory screen.
#include <gtest/gtest.h>
#include <linux/input.h>
#include <stdio.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/sensor_hal.h"
#include "cases/tests/ui_script.h"
#include "cases/touch_cases.h"
#include "display/tests/frame_check.h"
#include "platform/host/testing/fake_evdev.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

const int W = MemoryScreen::kWidth;   // 720: cells 144 wide
const int H = MemoryScreen::kHeight;  // 1280: cells 116 high

struct Pt {
  int x, y;
};

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    ui_clear_key_queue();
    pcba_phone = MODE_PHONE;
    configure_ts("ts");
    // A worker's key may take a moment of real time to come.
    op.clock().set_real_wait_ms(50);
  }
  void configure_ts(const char* name) {
    snprintf(g_case_config.ts_dev_name, sizeof(g_case_config.ts_dev_name), "%s", name);
  }
  std::shared_ptr<hosttest::FakeEvdev> touch(const std::string& name, int max_x = W,
                                             int max_y = H) {
    auto dev = hosttest::FakeEvdev::install(kernel, "/dev/input/event0");
    dev->set_name(name);
    dev->set_touch_range(max_x, max_y);
    return dev;
  }
  static void finger(hosttest::FakeEvdev& dev, Pt p) {
    dev.send(EV_ABS, ABS_MT_POSITION_X, p.x);
    dev.send(EV_ABS, ABS_MT_POSITION_Y, p.y);
    dev.send(EV_SYN, SYN_MT_REPORT, 0);
  }
  // Sends the points once the worker holds the device open (its opens-th open).
  void feed(std::shared_ptr<hosttest::FakeEvdev> dev, int opens, std::vector<Pt> points) {
    feeder_ = std::thread([dev, opens, points] {
      if (!dev->wait_opens(opens)) return;
      for (Pt p : points) {
        finger(*dev, p);
        dev->send(EV_SYN, SYN_REPORT, 0);
      }
    });
  }
  void TearDown() override {
    if (feeder_.joinable()) feeder_.join();
  }

  hosttest::FixtureRoot root;
  hosttest::FakeKernel kernel;
  MemoryScreen screen;
  OperatorScript op;
  hosttest::LogCapture log;
  std::thread feeder_;
};

TEST_F(TouchTest, CellsOfTheFrame) {
  struct Case {
    Pt p;
    bool cell;
    const char* what;
  } cases[] = {
      {{0, 0}, true, "left column, top row"},
      {{144, 500}, true, "left column up to the cell width"},
      {{145, 50}, true, "top band, second cell"},
      {{300, 116}, true, "top band up to the cell height"},
      {{300, 117}, false, "gap below the top band"},
      {{360, 640}, false, "middle of the screen"},
      {{576, 1200}, true, "right column from w - cw"},
      {{575, 1200}, true, "bottom band, fourth cell"},
      {{719, 1275}, true, "right column, row 10"},
      {{719, 1276}, false, "right column, row 11 is none"},
      {{10, 1279}, false, "left column, row 11 is none"},
      {{300, 1277}, false, "below the bottom band"},
      {{720, 1200}, false, "beyond the right edge"},
  };
  for (const Case& c : cases) {
    area_rectangle_init();
    EXPECT_EQ(c.cell ? 5 : 4, area_rectangle_check(c.p.x, c.p.y)) << c.what;
    EXPECT_EQ(c.cell ? 5 : 4, area_rectangle_check(c.p.x, c.p.y)) << c.what << ", twice";
  }
  area_rectangle_init();
  EXPECT_EQ(5, area_rectangle_check(20, 20));
  EXPECT_EQ(5, area_rectangle_check(140, 110)) << "the same cell counts once";
}

// Every unmarked cell: the left column down, the bottom band, the right
// column up, the top band back.
std::vector<Pt> frame_trace() {
  std::vector<Pt> trace = {{360, 640}};  // the start only
  for (int k = 0; k < 11; k++) trace.push_back({72, 58 + 116 * k});
  for (int k = 1; k < 4; k++) trace.push_back({144 * k + 72, 1218});
  for (int k = 10; k >= 0; k--) trace.push_back({648, 58 + 116 * k});
  for (int k = 3; k >= 1; k--) trace.push_back({144 * k + 72, 58});
  return trace;
}

TEST_F(TouchTest, TracingTheFramePassesByItselfEachRun) {
  std::vector<Pt> trace = frame_trace();
  trace.insert(trace.begin() + 1, {380, 660});  // a tiny move is ignored
  for (int run = 0; run < 2; run++) {
    results_reset();
    log.clear();
    auto dev = touch("goodix_ts");  // 7th name: six scans open and close it first
    feed(dev, 7, trace);
    EXPECT_EQ(KEY_VOLUMEDOWN, test_tp()) << "run " << run;
    feeder_.join();
    EXPECT_EQ(1, phone_results[1].result);
    EXPECT_TRUE(log.contains("area_rectangle_check: rect_cnt=5")) << "each run starts at 4";
    EXPECT_TRUE(log.contains("area_rectangle_check: rect_cnt=32")) << log.dump();
    EXPECT_FALSE(log.contains("rect_cnt=33"));
    EXPECT_FALSE(log.contains("mmitesthhl 380-660")) << "moves under half a cell are skipped";
    EXPECT_FALSE(log.contains("mmitesthhl 360-640")) << "the first point only starts the trace";
    EXPECT_TRUE(log.contains("mmitesthhl 72-58"));
    EXPECT_EQ(0, virtual_pass_blocked.load());
    EXPECT_EQ(0, kernel.open_node_count());
    // The worker's last frame: every cell outlined in green. Lines leave
    // their start points out, so a red corner point may stay; a cell still
    // outlined in red would keep hundreds.
    frametest::frame f = screen.last_frame();
    EXPECT_GT(64, std::count(f.rgb.begin(), f.rgb.end(), frametest::kRed)) << "run " << run;
    EXPECT_LT(0, std::count(f.rgb.begin(), f.rgb.end(), frametest::kGreen)) << "run " << run;
  }
}

TEST_F(TouchTest, PositionsAtAndAboveTheMaximumStayOnTheScreen) {
  // The range is 1000 x 2000: raw values are scaled, and those at or above
  // the maximum land on the last pixel.
  auto dev = touch("msg2133_ts", 1000, 2000);
  feed(dev, 1, {{500, 1000}, {1000, 2000}, {5000, 9000}, {100, 181}});
  op.press_when(KEY_POWER, [&] { return log.contains("mmitesthhl 72-115"); });
  EXPECT_EQ(KEY_POWER, test_tp());
  EXPECT_TRUE(log.contains("tp_handle_event: mmitesthhlX:719")) << log.dump();
  EXPECT_TRUE(log.contains("tp_handle_event: mmitesthhlY:1279"));
  EXPECT_EQ(2, phone_results[1].result);
}

TEST_F(TouchTest, WithoutAUsableDeviceBothTestsFailAtOnce) {
  struct Case {
    const char* what;
    const char* ts;
    const char* name;  // nullptr: no device
    int max_x;
    const char* log;
  } cases[] = {
      {"no Ts line", "", "msg2133_ts", W, "mmitest get tp event  failed"},
      {"no matching name", "ts", "other_ts", W, "mmitest open ts tp fail"},
      {"no device", "ts", nullptr, W, "mmitest open ts tp fail"},
      {"no range", "ts", "elan_ts", -1, "mmitest can not get absinfo"},
      {"zero maximum", "ts", "elan_ts", 0, "mmitest can not get absinfo"},
  };
  for (const Case& c : cases) {
    hosttest::FakeKernel kernel;
    std::shared_ptr<hosttest::FakeEvdev> dev;
    if (c.name != nullptr) {
      dev = hosttest::FakeEvdev::install(kernel, "/dev/input/event0");
      dev->set_name(c.name);
      if (c.max_x >= 0) dev->set_touch_range(c.max_x, H);
    }
    configure_ts(c.ts);
    results_reset();
    log.clear();
    EXPECT_EQ(KEY_POWER, test_tp()) << c.what;
    EXPECT_EQ(2, phone_results[1].result) << c.what;
    EXPECT_TRUE(log.contains("tp_thread: " + std::string(c.log))) << c.what << log.dump();
    EXPECT_EQ(2, test_multi_tp()) << c.what;
    EXPECT_EQ(2, phone_results[2].result) << c.what;
    EXPECT_TRUE(log.contains("multitouch_thread: " + std::string(c.log))) << c.what;
    EXPECT_EQ(0, kernel.open_node_count()) << c.what;
  }
}

TEST_F(TouchTest, TheOnScreenPassButtonCannotPassTheTpTest) {
  auto dev = touch("msg2133_ts");
  op.press(KEY_VIRTUAL_PASS);
  op.press(KEY_POWER);
  EXPECT_EQ(KEY_POWER, test_tp());
  EXPECT_EQ(2, phone_results[1].result);
  EXPECT_EQ(0, virtual_pass_blocked.load());
}

TEST_F(TouchTest, PinchingTheSquaresTogetherPassesAndASecondRunStartsOver) {
  // Squares at (560, 320) and (160, 1120), half-size 80.
  const std::vector<Pt> pinch = {
      {360, 640},               // a lone point: not on the squares
      {560, 320}, {160, 1120},  // both fingers on the squares: started
      {500, 420}, {220, 1020},  // both squares moved: they meet
  };
  for (int run = 0; run < 2; run++) {
    results_reset();
    log.clear();
    auto dev = touch("focaltech_ts");
    feed(dev, 2, pinch);
    EXPECT_EQ(1, test_multi_tp()) << "run " << run;
    feeder_.join();
    EXPECT_EQ(1, phone_results[2].result) << "run " << run;
    EXPECT_TRUE(log.contains("multi_handle_point: mmitesthhl cur:a0-460,last:230-140"))
        << "run " << run << log.dump();
    EXPECT_TRUE(log.contains("draw_point1:1f4-1a4,draw_point2:dc-3fc")) << "run " << run;
    EXPECT_EQ(0, kernel.open_node_count());
    // The worker's last frame: the prompt, and the squares only where they
    // met, none left where they started.
    frametest::frame f = screen.last_frame();
    EXPECT_TRUE(frametest::row_reads(f, 2, {{0, "Narrow the Colors, Please!", frametest::kGreen}}));
    EXPECT_EQ(frametest::kYellow, f.at(500, 420));
    EXPECT_EQ(frametest::kYellow, f.at(220, 1020));
    EXPECT_EQ(frametest::kBackground, f.at(600, 250)) << "square 1's start";
    EXPECT_EQ(frametest::kBackground, f.at(120, 1180)) << "square 2's start";
  }
}

TEST_F(TouchTest, SquaresThatDoNotMeetNeedTheOperator) {
  auto dev = touch("msg2133_ts");
  // Started, then both squares moved but still too far apart.
  feed(dev, 1, {{560, 320}, {160, 1120}, {540, 340}, {180, 1100}});
  op.press_when(KEY_POWER, [&] { return log.contains("draw_point1"); });
  EXPECT_EQ(2, test_multi_tp());
  EXPECT_FALSE(log.contains("Test Pass"));
  EXPECT_EQ(2, phone_results[2].result);
}

}  // namespace
