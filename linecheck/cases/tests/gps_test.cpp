// GPS case and pre-test against the fake GPS module.
#include "cases/gps_case.h"

#include <android/log.h>
#include <math.h>

#include "cases/case_handlers.h"
#include "cases/tests/radio_fixture.h"
#include "display/tests/frame_check.h"
#include "platform/host/testing/wait.h"

namespace {

// Satellite reports reach gps_sv_status_cb in three ways: directly through this helper, from a
// SleepHook that calls it at a chosen one-second sleep of the case, or from the fake module's own
// thread as its script says. The tests then check the verdict, the stored SNR values, the module's
// requests and the drawn rows. The case wants more than three satellites and a strong enough
// signal, while the pre-test is content with one satellite seen. The opened HAL and the counts are
// globals, so the fixture drops them after each test.
void report(std::vector<float> snrs) {
  GpsSvStatus status;
  memset(&status, 0, sizeof(status));
  status.size = sizeof(status);
  status.num_svs = (int)snrs.size();
  for (size_t i = 0; i < snrs.size(); i++) status.sv_list[i].snr = snrs[i];
  gps_sv_status_cb(&status);
}

class GpsTest : public RadioTest {
 protected:
  void SetUp() override {
    RadioTest::SetUp();
    // Both wake lock files are made up front, since one test reads back what the HAL's callbacks
    // wrote to them.
    root.write("/sys/power/wake_lock", "");
    root.write("/sys/power/wake_unlock", "");
    // The case's key wait ends when the display thread pushes its verdict;
    // it takes no fake time of its own meanwhile.
    op.clock().set_real_wait_ms(30000);
  }
  // Without this the next test would go on with the module and the satellites of this one.
  void TearDown() override {
    gps_forget_hal();
    gps_sv_in_view = 0;
    gps_sv_seen = 0;
  }
  void install(const std::string& script) { install_module(FAKE_GPS_MODULE, "gps", script); }
  std::vector<std::string> requests() const { return RadioTest::requests("gps"); }
};

TEST_F(GpsTest, FourthSatellitePassesAtTheNextCheck) {
  install("");
  // Counts the case's sleeps of 1000 ms and reports from inside them, which fixes between which
  // two checks a report arrives, however fast the machine is.
  SleepHook ticks(1000, [](int tick) {
    if (tick == 1) report({40, 40, 40});  // after gpsOpen's 1 s, the first check
    // The fourth satellite has an SNR of only 12 and the case still passes: with four in view, the
    // three at 40 are signal enough.
    if (tick == 2) report({40, 40, 40, 12});
  });
  EXPECT_EQ(1, test_gps_start()) << log.dump();
  EXPECT_EQ(1, phone_results[23].result);
  // 0 satellites, then 3 at SNR 40 (not enough), then the fourth.
  EXPECT_EQ(2, log.count("mmitest GPS Testing ......"));
  EXPECT_EQ(1, log.count("mmitest GPS Test PASS Catch the Star"));
  // The exact order, with one start and one stop: the case closes what it opened even when it
  // passes.
  EXPECT_EQ((std::vector<std::string>{"open gps", "get_gps_interface", "init", "thread made",
                                      "start", "stop"}),
            requests());
  EXPECT_FALSE(gps_started);
  EXPECT_EQ(0, gps_sv_in_view);
  EXPECT_EQ((std::vector<std::string>{"rm /data/gps/log/*"}), commands.commands());
  EXPECT_TRUE(log.contains("create_thread_callback: fake_gps_reports called"));
}

TEST_F(GpsTest, SnrOfExactly34NeverPassesAndTheCaseFailsAfter30s) {
  install("");
  SleepHook ticks(1000, [](int tick) {
    // Four satellites are enough in number, so only the SNR can hold the case back: 34 itself does
    // not count as above 34.
    if (tick == 1) report({34, 34, 34, 34});
  });
  int64_t start = fake_ms();
  EXPECT_EQ(2, test_gps_start());
  EXPECT_EQ(2, phone_results[23].result);
  EXPECT_EQ(0, log.count("Catch the Star"));
  // Fake time: the case must use its full 30 seconds, and the margin up to 35 leaves room for the
  // sleep in gpsOpen and the last check.
  EXPECT_GT(fake_ms() - start, 30000);
  EXPECT_LT(fake_ms() - start, 35000);
}

// The fourth satellite's SNR decides; a value that is no reading never
// passes, on any target.
TEST_F(GpsTest, SnrValuesThatAreNoReadingNeverPass) {
  struct Case {
    float snr;
    // The whole number kept in gps_snr. Values that do not fit an int, and those that are no
    // number, are stored as 0; converting them directly would be undefined in C++.
    int stored;
    int result;
  } cases[] = {
      {40.7f, 40, 1},
      {34.9f, 34, 2},  // truncated to 34: not above it
      {NAN, 0, 2},
      {INFINITY, 0, 2},
      {-INFINITY, 0, 2},
      {1e30f, 0, 2},
      {3e9f, 0, 2},
      {-3e9f, 0, 2},
      {2147483520.0f, 2147483520, 1},  // the largest float below 2^31 fits
  };
  install("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snr);
    results_reset();
    // A new hook for each row, so the ticks count from 1 again.
    SleepHook ticks(1000, [&c](int tick) {
      // The other three stay at 30 and cannot pass by themselves, which leaves the verdict to the
      // fourth.
      if (tick == 1) report({30, 30, 30, c.snr});
    });
    EXPECT_EQ(c.result, test_gps_start());
    EXPECT_EQ(c.result, phone_results[23].result);
    // Read after the case has ended: closing resets the count in view but leaves the stored SNR
    // values.
    EXPECT_EQ(c.stored, gps_snr[3]);
  }
}

TEST_F(GpsTest, FailingStartIsLoggedAndTheCaseTimesOut) {
  // The scripted reports would be good enough to pass. They must not come, because the fake's
  // start fails.
  install("fail start\nreport 40 40 40 40\ninterval_ms 1\n");
  EXPECT_EQ(2, test_gps_start());
  EXPECT_EQ(1, log.count(ANDROID_LOG_ERROR, "mmitest sGpsIntrfc->start() failed,ret = -1"));
  EXPECT_EQ(2, phone_results[23].result);
  EXPECT_EQ(0, count(requests(), "report 4"));
}

TEST_F(GpsTest, HalThatCannotBeOpenedGivesMinusOneAndStoresNothing) {
  struct Case {
    const char* what;
    bool installed;
    const char* script;
    // The message of the step that failed; it tells apart four failures that all return -1.
    const char* log;
  } cases[] = {
      {"no module", false, "", "call hw_get_module() failed"},
      {"device", true, "fail open\n", "call open() GPS MODULE failed"},
      {"interface", true, "no_interface\n", "mmitest call get_gps_interface() failed"},
      {"init", true, "fail init\n", "mmitest sGpsIntrfc->init(&sGpsCallbacks) failed"},
  };
  for (const Case& c : cases) {
    // An empty root for each row, so that "no module" really finds none and each script starts
    // with its own request record.
    hosttest::FixtureRoot fresh;
    log.clear();
    if (c.installed) {
      std::ifstream in(FAKE_GPS_MODULE, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      fresh.write("/system/lib/hw/gps.default.so", bytes.str());
      fresh.write("/system/lib/hw/gps.script", c.script);
    }
    EXPECT_EQ(-1, test_gps_start()) << c.what;
    EXPECT_TRUE(log.contains(c.log)) << c.what << log.dump();
    EXPECT_TRUE(log.contains("test_gps_start: gps open failed ret = -1")) << c.what;
    // Still 0: a HAL that cannot be opened is not stored as a failed case.
    EXPECT_EQ(0, phone_results[23].result) << c.what;
    EXPECT_FALSE(gps_started) << c.what;
    EXPECT_EQ(0, count(RadioTest::requests("gps"), "start")) << c.what;

    if (std::string(c.what) == "init") {
      // A failed init is not kept: the next open tries it again and starts.
      fresh.write("/system/lib/hw/gps.script", "");
      EXPECT_EQ(0, gpsOpen());
      std::istringstream in(fresh.read("/system/lib/hw/gps.requests"));
      std::vector<std::string> got;
      for (std::string line; std::getline(in, line);) got.push_back(line);
      // One init from the failed attempt and one from the retry, both in the same record.
      EXPECT_EQ(2, count(got, "init"));
      EXPECT_EQ(1, count(got, "start"));
      gpsClose();
      // The module belongs to this round's root, so the handle must not be carried over into
      // another test.
      gps_forget_hal();
    }
  }
}

TEST_F(GpsTest, ReportsComeOnTheHalThreadUnderWakeLocks) {
  install("interval_ms 1\nreport 30\nreport 35 36\n");
  ASSERT_EQ(0, gpsOpen());
  // Each report is wrapped in a wake lock, so the second release means that both reports have been
  // stored and the values below no longer change.
  ASSERT_TRUE(hosttest::poll_until([&] { return count(requests(), "wake_lock release") >= 2; }));
  EXPECT_EQ(2, gps_sv_seen);
  EXPECT_EQ(36, gps_snr[1]);
  EXPECT_EQ(1, gps_pretest());
  EXPECT_EQ(1, phone_results[23].result);
  EXPECT_EQ("gps_native_test", root.read("/sys/power/wake_lock"));
  EXPECT_EQ("gps_native_test", root.read("/sys/power/wake_unlock"));

  // A second open while started only logs, and forgets what was seen.
  EXPECT_EQ(0, gpsOpen());
  EXPECT_EQ(1, log.count("gpsOpen: Gps is already enabled"));
  // The second open clears the count but sends no further start, as the next line checks.
  EXPECT_EQ(0, gps_sv_seen);
  EXPECT_EQ(1, count(requests(), "start"));
  EXPECT_EQ(0, gpsClose());
  EXPECT_EQ(1, count(requests(), "stop"));
  EXPECT_FALSE(gps_started);
}

TEST_F(GpsTest, SatelliteCountsAreClampedAndJudgedByThePretest) {
  struct Case {
    int num_svs;
    int in_view;
    int pretest;
  } cases[] = {
      {40, GPS_MAX_SVS, 1}, {GPS_MAX_SVS, GPS_MAX_SVS, 1}, {-3, 0, 2}, {0, 0, 2}, {1, 1, 1}};
  for (const Case& c : cases) {
    GpsSvStatus status;
    memset(&status, 0, sizeof(status));
    // Values 20.9, 21.9 and so on, so that truncation shows: the first is stored as 20, where
    // rounding would give 21.
    for (int i = 0; i < GPS_MAX_SVS; i++) status.sv_list[i].snr = 20.9f + i;
    // Set apart from the filled entries: 40 claims more than the array holds and -3 fewer than
    // none, and neither may be used as a loop limit as it stands.
    status.num_svs = c.num_svs;
    gps_sv_status_cb(&status);
    EXPECT_EQ(c.in_view, gps_sv_in_view) << c.num_svs;
    EXPECT_EQ(c.in_view, gps_sv_seen) << c.num_svs;
    if (c.in_view > 0) {
      // With all 32 in view the last entry is 51.9, stored as 20 + 32 - 1 = 51.
      EXPECT_EQ(20 + c.in_view - 1, gps_snr[c.in_view - 1]) << c.num_svs;  // truncated
    }
    results_reset();
    EXPECT_EQ(c.pretest, gps_pretest()) << c.num_svs;
    EXPECT_EQ(c.pretest, phone_results[23].result) << c.num_svs;
  }
  gps_sv_status_cb(nullptr);  // no record: nothing changes
  EXPECT_EQ(1, gps_sv_in_view);
}

TEST_F(GpsTest, ShowResultDrawsTheVerdictAndTheSatellites) {
  report({41, 7});
  struct Case {
    int mode;
    // Colour expected on the verdict row; 0 means no verdict, as for the unknown mode 9, which
    // still draws the satellites.
    uint32_t row4;
  } cases[] = {{0, 0xFFFFFF}, {1, 0xFFFFFF}, {2, 0xFFFFFF}, {9, 0}};
  for (const Case& c : cases) {
    log.clear();
    gps_show_result(c.mode);
    EXPECT_EQ(c.row4 != 0, screen.row_has(4, 0xFFFFFF)) << c.mode;
    EXPECT_TRUE(screen.row_has(5, 0xFFFFFF)) << c.mode;  // GPS NUM
    EXPECT_TRUE(screen.row_has(7, 0xFFFFFF)) << c.mode;  // the second SNR
    EXPECT_EQ(c.mode == 9, log.contains("gps_show_result: wrong show result")) << c.mode;
  }
}

// On 720 x 1280 rows 6 to 31 hold satellites; row 32 would reach the
// buttons.
void expect_satellite_rows(const frametest::frame& f, int in_view, int shown, int snr) {
  EXPECT_TRUE(
      frametest::row_reads(f, 5, {{0, "GPS NUM: " + std::to_string(in_view), frametest::kWhite}}));
  // Satellite i stands on row 6 + i, so 4 satellites fill rows 6 to 9.
  for (int r = 6; r < 6 + shown; r++) {
    EXPECT_TRUE(
        frametest::row_reads(f, r, {{0, "GPS SNR: " + std::to_string(snr), frametest::kWhite}}));
  }
  // Looks for leftovers below the last satellite. With 26 shown the range would start at 32 and is
  // empty.
  EXPECT_TRUE(frametest::rows_blank(f, 6 + shown, 31));
  EXPECT_TRUE(frametest::band_outside_buttons_blank(f));
}

TEST_F(GpsTest, ThirtyTwoSatellitesStopAboveTheButtons) {
  install("");
  SleepHook ticks(1000, [](int tick) {
    if (tick == 1) report(std::vector<float>(GPS_MAX_SVS, 40));
  });
  EXPECT_EQ(1, test_gps_start()) << log.dump();
  frametest::frame f = screen.last_frame();
  EXPECT_TRUE(frametest::row_reads(f, 4, {{0, "Test Pass!", frametest::kWhite}}));
  // The header gives the true number, 32, while only the 26 rows from 6 to 31 are drawn.
  expect_satellite_rows(f, GPS_MAX_SVS, 26, 40);
  EXPECT_TRUE(
      frametest::button_shows(f, frametest::kPassButton, frametest::kShown, frametest::kGreen));
  // The middle button stays hidden: the operator can only choose between pass and fail.
  EXPECT_TRUE(frametest::button_shows(f, frametest::kNextButton, frametest::kHidden));
  EXPECT_TRUE(
      frametest::button_shows(f, frametest::kFailButton, frametest::kShown, frametest::kRed));
}

TEST_F(GpsTest, FewerSatellitesClearEveryRowTheLastDisplayDrew) {
  ui_clear_screen();
  report(std::vector<float>(GPS_MAX_SVS, 30));
  // Fills rows 6 to 31, the leftovers that the second display has to remove.
  gps_show_result(2);
  // Two reports before the next display: the previous count is already 4.
  report({25, 25, 25, 25});
  report({25, 25, 25, 25});
  // Clearing must go by what was last drawn, not by the previous report: that one had 4
  // satellites, and rows 10 to 31 would keep their old text.
  gps_show_result(2);
  expect_satellite_rows(screen.last_frame(), 4, 4, 25);
}

}  // namespace
