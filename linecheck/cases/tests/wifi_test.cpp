// WiFi case and pre-test against the fake supplicant.
#include "cases/wifi_case.h"

#include <android/log.h>
#include <hardware_legacy/wifi.h>

#include <string.h>

#include "cases/case_handlers.h"
#include "cases/tests/radio_fixture.h"
#include "display/tests/frame_check.h"
#include "platform/host/testing/wait.h"

namespace {

const uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kYellow = 0xFFFF00,
               kWhite = 0xFFFFFF;

class WifiTest : public RadioTest {
 protected:
  void SetUp() override {
    RadioTest::SetUp();
    // Waits that a signal ends return at once; this only bounds them.
    op.clock().set_real_wait_ms(30000);
    supplicant("");
  }
  void TearDown() override { wifiClose(); }
  void supplicant(const std::string& script) {
    root.write("/data/misc/wifi/supplicant.script", script);
  }
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::istringstream in(root.read("/data/misc/wifi/supplicant.requests"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string aps(int n) {
    std::string script;
    for (int i = 0; i < n; i++) {
      char line[96];
      snprintf(line, sizeof(line), "ap 00:11:22:33:44:%02d %d -%d [WPA2-PSK-CCMP][ESS] Net %d\n", i,
               2412 + 5 * i, 40 + i, i);
      script += line;
    }
    return script;
  }
  // Position of the first log line containing text, or -1.
  int log_index(const std::string& text) {
    std::vector<hosttest::LogLine> lines = log.lines();
    for (size_t i = 0; i < lines.size(); i++) {
      if (lines[i].message.find(text) != std::string::npos) return (int)i;
    }
    return -1;
  }
};

TEST(WifiParse, LinesIntoRecords) {
  std::string long_address(40, 'a'), long_ssid(100, 's');
  struct Case {
    const char* what;
    std::string line;
    const char* address;
    int frequency, signal;
    std::string ssid;
  } cases[] = {
      {"plain", "00:11:22:33:44:55\t2412\t-40\t[ESS]\tMy Net", "00:11:22:33:44:55", 2412, -40,
       "My Net"},
      {"doubled tabs", "aa:bb\t\t5180\t\t-71\t[WPA2]\t\tNet", "aa:bb", 5180, -71, "Net"},
      {"SSID to the end of the line", "aa\t1\t2\tf\tx\ty z", "aa", 1, 2, "x\ty z"},
      {"over-long fields", long_address + "\t1\t2\tf\t" + long_ssid, nullptr, 1, 2,
       std::string(63, 's')},
      {"frequency only", "aa:bb\t2412", "aa:bb", 2412, 0, ""},
      {"address only", "aa:bb", "aa:bb", 0, 0, ""},
      {"empty", "", "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    // The line sits in a longer buffer: nothing past its end is read.
    std::string buffer = c.line + "\tJUNK\n";
    wifi_ap ap;
    memset(&ap, 0x55, sizeof(ap));
    wifiParseLine(buffer.data(), buffer.data() + c.line.size(), &ap);
    EXPECT_EQ(c.address ? std::string(c.address) : std::string(31, 'a'), ap.address) << c.what;
    EXPECT_EQ(c.frequency, ap.frequency) << c.what;
    EXPECT_EQ(c.signal, ap.signal) << c.what;
    EXPECT_EQ(c.ssid, ap.ssid) << c.what;
  }
}

TEST_F(WifiTest, CommandsAreSentOnWlan0WithRetries) {
  struct Case {
    const char* what;
    const char* script;
    const char* command;
    int size;
    int result;
    const char* reply;
    int sleeps_ms;
  } cases[] = {
      {"scan", "", "SCAN", 64, 2, "OK", 0},
      {"missing command", "", nullptr, 64, -1, nullptr, 0},
      {"size 0", "", "SCAN", 0, -1, nullptr, 0},
      {"negative size", "", "SCAN", -4, -1, nullptr, 0},
      {"reply cut to the buffer, terminated", "scan_reply OK-LONGER\n", "SCAN", 4, 3, "OK-", 0},
      {"size 1", "", "SCAN", 1, 0, "", 0},
      {"two failures, then the reply", "fail command SCAN 2\n", "SCAN", 64, 2, "OK", 2000},
      {"three failures", "fail command SCAN 3\n", "SCAN", 64, -1, nullptr, 3000},
  };
  for (const Case& c : cases) {
    log.clear();
    supplicant(c.script);
    ASSERT_EQ(0, wifi_load_driver());
    ASSERT_EQ(0, wifi_start_supplicant(0));
    ASSERT_EQ(0, wifi_connect_to_supplicant());
    char reply[64];
    memset(reply, 'x', sizeof(reply));
    int64_t before = op.clock().slept_ms();
    EXPECT_EQ(c.result, wifiCommand(c.command, reply, c.size)) << c.what;
    if (c.reply) {
      EXPECT_STREQ(c.reply, reply) << c.what;
    }
    EXPECT_EQ(c.sleeps_ms, op.clock().slept_ms() - before) << c.what;
    if (c.sleeps_ms == 3000) {
      EXPECT_EQ(1, log.count(ANDROID_LOG_ERROR, "'SCAN' retry 3, always fail!")) << c.what;
    }
    if (c.command && c.size > 0) {
      EXPECT_TRUE(log.contains("'mInterfaceCmd=IFNAME=wlan0 SCAN!")) << c.what;
    }
    wifi_stop_supplicant(0);
    wifi_close_supplicant_connection();
    wifi_unload_driver();
  }
}

TEST_F(WifiTest, ScansThatAreRefusedOrUnreadableGiveMinusTwo) {
  struct Case {
    const char* script;
    int result;
  } cases[] = {
      {"scan_reply FAIL-BUSY\n", -2},
      {"results_reply nothing here\n", -2},
      {"fail command SCAN_RESULTS 3\n", -2},
      {"", 0},
  };
  wifi_ap found[WIFI_MAX_APS];
  EXPECT_EQ(-1, wifiSyncScanAP(nullptr, WIFI_MAX_APS));
  EXPECT_EQ(-1, wifiSyncScanAP(found, 0));
  for (const Case& c : cases) {
    supplicant(c.script);
    ASSERT_EQ(0, eng_wifi_open()) << c.script;
    EXPECT_EQ(c.result, wifiSyncScanAP(found, WIFI_MAX_APS)) << c.script;
    wifiClose();
  }
  // The header line is never taken for an access point; at most max lines are.
  supplicant(aps(3));
  ASSERT_EQ(0, eng_wifi_open());
  EXPECT_EQ(3, wifiSyncScanAP(found, WIFI_MAX_APS));
  EXPECT_STREQ("00:11:22:33:44:00", found[0].address);
  EXPECT_STREQ("Net 2", found[2].ssid);
  EXPECT_EQ(-42, found[2].signal);
  EXPECT_EQ(2, wifiGetScanResult(found, 2));
}

TEST_F(WifiTest, CaseListsThreeAccessPointsInRedBlueGreen) {
  supplicant(aps(3));
  EXPECT_EQ(1, test_wifi_start()) << log.dump();
  EXPECT_EQ(1, phone_results[22].result);
  EXPECT_TRUE(screen.row_has(3, kYellow));
  EXPECT_TRUE(screen.row_has(4, kRed));
  EXPECT_TRUE(screen.row_has(5, kRed));
  EXPECT_TRUE(screen.row_has(6, kBlue));
  EXPECT_TRUE(screen.row_has(8, kGreen));
  EXPECT_TRUE(screen.row_has(9, kGreen));
  EXPECT_FALSE(screen.row_has(10, kRed));
  EXPECT_TRUE(screen.row_has(MemoryScreen::kHeight / 140, kWhite));  // the verdict
  // Closed again, in this order, and forgotten.
  std::vector<std::string> got = requests();
  ASSERT_GE(got.size(), 6u);
  EXPECT_EQ((std::vector<std::string>{"stop_supplicant 0", "ifc_init", "ifc_down wlan0",
                                      "ifc_close", "unload_driver", "close_connection"}),
            std::vector<std::string>(got.end() - 6, got.end()));
  EXPECT_EQ(0, wifi_status);
  EXPECT_EQ(0, wifi_ap_count);
  EXPECT_EQ(2, wifi_pretest());
}

TEST_F(WifiTest, ThreeEmptyScansEndWithoutAVerdict) {
  supplicant("empty_scans 3\n" + aps(2));
  EXPECT_EQ(0, test_wifi_start());
  EXPECT_EQ(0, phone_results[22].result);
  EXPECT_EQ(2, log.count("---- wifi retry scan ----"));
  EXPECT_EQ(3, count(requests(), "command IFNAME=wlan0 SCAN"));
  EXPECT_TRUE(log.contains("wifiScanThread exit: num = 0,sStatus=2"));
  EXPECT_FALSE(screen.row_has(4, kRed));
}

TEST_F(WifiTest, TwentyAccessPointsStopBeforeARecordThatWouldReachTheButtons) {
  // The fifth record's SSID wraps its line onto a second row: the records
  // after it start one row lower.
  const std::string long_ssid = "Net 4 with a name long enough to wrap the row";
  std::string script;
  for (int i = 0; i < 20; i++) {
    char line[128];
    snprintf(line, sizeof(line), "ap 00:11:22:33:44:%02d %d -%d [WPA2-PSK-CCMP][ESS] %s\n", i,
             2412 + 5 * i, 40 + i,
             i == 4 ? long_ssid.c_str() : ("Net " + std::to_string(i)).c_str());
    script += line;
  }
  supplicant(script);
  EXPECT_EQ(1, test_wifi_start());
  EXPECT_TRUE(log.contains("wifiGetScanResult exit. num = 20"));
  EXPECT_EQ(1, phone_results[22].result);

  // On 720 x 1280, rows 4 to 31 lie above the buttons (row 32 reaches
  // them): records 0 to 12 fit, record 13 would take rows 31 and 32.
  frametest::frame f = screen.last_frame();
  const uint32_t colours[] = {frametest::kRed, frametest::kBlue, frametest::kGreen};
  EXPECT_TRUE(frametest::row_reads(f, 3, {{1, "bssid  freq  signal  ssid", frametest::kYellow}}));
  int row = 4;
  for (int i = 0; i <= 12; i++) {
    SCOPED_TRACE(i);
    const uint32_t c = colours[i % 3];
    char first[64], second[96];
    snprintf(first, sizeof(first), "00:11:22:33:44:%02d %d", i, 2412 + 5 * i);
    snprintf(second, sizeof(second), "-%d %s", 40 + i,
             i == 4 ? long_ssid.c_str() : ("Net " + std::to_string(i)).c_str());
    EXPECT_TRUE(frametest::row_reads(f, row++, {{1, first, c}}));
    std::vector<frametest::text> lower = {{1, std::string(second).substr(0, 39), c}};
    if (row == 9) lower.push_back({15, "Test Pass!", frametest::kWhite});  // the verdict
    EXPECT_TRUE(frametest::row_reads(f, row++, lower));
    if (strlen(second) > 39) {
      EXPECT_TRUE(frametest::row_reads(f, row++, {{1, std::string(second).substr(39), c}}));
    }
  }
  EXPECT_EQ(31, row);
  EXPECT_TRUE(frametest::rows_blank(f, 31, 31));
  EXPECT_TRUE(frametest::band_outside_buttons_blank(f));
}

TEST_F(WifiTest, OpenFailures) {
  struct Case {
    const char* script;
    int result;
    std::vector<int> tries_left_logged;
  } cases[] = {
      {"fail load_driver\n", -1, {}},
      {"fail connect 5\n", -3, {4, 3, 2, 1, 0}},
      {"fail start_supplicant\n", -3, {4, 3, 2, 1, 0}},
      {"fail connect 2\n", 0, {4, 3}},
  };
  for (const Case& c : cases) {
    log.clear();
    supplicant(c.script);
    EXPECT_EQ(c.result, eng_wifi_open()) << c.script;
    for (int left = 4; left >= 0; left--) {
      char text[64];
      snprintf(text, sizeof(text), "wifi_connect_to_supplicant the %d th fail!", left);
      bool want = false;
      for (int l : c.tries_left_logged) want |= l == left;
      EXPECT_EQ(want, log.contains(text)) << c.script << left;
    }
    EXPECT_EQ(c.result == -3, log.contains("wifi_connect_to_supplicant finally fail!")) << c.script;
    EXPECT_EQ(c.result == 0, (wifi_status & WIFI_STATUS_OPENED) != 0) << c.script;
    EXPECT_EQ(c.result == 0, is_wifi_driver_loaded() == 1) << c.script;
    wifiClose();
  }
  // The case shows the failure.
  supplicant("fail load_driver\n");
  EXPECT_EQ(2, test_wifi_start());
  EXPECT_EQ(2, phone_results[22].result);
  EXPECT_TRUE(screen.row_has(MemoryScreen::kHeight / 140, kWhite));
}

TEST_F(WifiTest, ScanFinishedEarlierIsUsedWithoutScanningAgain) {
  supplicant(aps(2));
  EXPECT_EQ(0, eng_wifi_scan_start());
  EXPECT_EQ(1, wifi_pretest());  // waits for the scan
  EXPECT_EQ(1, phone_results[22].result);
  EXPECT_EQ(2, wifi_ap_count);
  // Started again: the results found are enough.
  EXPECT_EQ(0, eng_wifi_scan_start());
  results_reset();
  EXPECT_EQ(1, test_wifi_start());
  EXPECT_EQ(1, count(requests(), "command IFNAME=wlan0 SCAN"));
  EXPECT_EQ(1, count(requests(), "load_driver"));
  EXPECT_EQ(1, phone_results[22].result);
}

TEST_F(WifiTest, PretestWaitsForTheScanUnderWay) {
  hosttest::Latch pretest_called;
  // The first scan finds nothing; the scan thread is held before its retry
  // until the pre-test has been called, so that it sees the scan running.
  SleepHook hold(1400, [&](int) { EXPECT_TRUE(pretest_called.wait()); });
  supplicant("empty_scans 1\n" + aps(3));
  ASSERT_EQ(0, eng_wifi_scan_start());
  ASSERT_TRUE(wifi_status & WIFI_STATUS_SCANNING);
  pretest_called.open();
  EXPECT_EQ(1, wifi_pretest()) << log.dump();
  EXPECT_EQ(3, wifi_ap_count);
  EXPECT_EQ(1, phone_results[22].result);
}

TEST_F(WifiTest, SecondScanRequestOnlyPosts) {
  EXPECT_EQ(-1, eng_wifi_get_scan_result());
  EXPECT_TRUE(log.contains("wifi not opened"));
  wifi_status = WIFI_STATUS_OPENED | WIFI_STATUS_SCANNING;
  EXPECT_EQ(0, eng_wifi_get_scan_result());
  EXPECT_TRUE(log.contains("eng_wifi_get_scan_result: already scannning..."));
  EXPECT_TRUE(requests().empty());
  wifi_status = 0;
}

TEST_F(WifiTest, CloseWaitsForTheEventThreadThenForgetsEverything) {
  supplicant(aps(2));
  ASSERT_EQ(0, eng_wifi_scan_start());
  ASSERT_EQ(1, wifi_pretest());
  ASSERT_EQ(2, wifi_ap_count);
  log.clear();
  EXPECT_EQ(0, wifiClose());
  int left = log_index("---- wifiEventLoop exit ----");
  ASSERT_GE(left, 0) << log.dump();
  EXPECT_LT(left, log_index("---- wifi close done ----"));
  EXPECT_FALSE(log.contains("event thread still running"));
  EXPECT_EQ(0, wifi_status);
  EXPECT_EQ(0, wifi_ap_count);
  wifi_ap copy[WIFI_MAX_APS];
  EXPECT_EQ(0, wifi_aps_copy(copy, WIFI_MAX_APS));
  // The connection closed only after the thread left it.
  std::vector<std::string> got = requests();
  EXPECT_EQ("close_connection", got[got.size() - 1]);
}

}  // namespace
