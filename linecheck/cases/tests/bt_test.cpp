// Bluetooth case and pre-test against the fake Bluetooth module.
#include "cases/bt_case.h"

#include <android/log.h>
#include <string.h>

#include <condition_variable>
#include <mutex>

#include "cases/case_handlers.h"
#include "cases/tests/radio_fixture.h"

namespace {

// Scans run against a fake Bluetooth module whose behaviour comes from a script file, and the
// results are judged from outside: the requests the module wrote down, the captured log, the shell
// commands, the screen and the device list. Some tests skip the module and hand a report straight
// to device_found_cb. The device list, bt_scanning and bt_enabled are globals shared with the code
// under test, so the fixture resets them before each test. The script has to be in place before
// the scan starts.
const uint32_t kGreen = 0x00FF00, kRed = 0xFF0000, kWhiteRgb = 0xFFFFFF;

class BtTest : public RadioTest {
 protected:
  // The base set-up comes first; the three globals are then cleared because they outlive a test,
  // and a leftover bt_scanning would keep the next scan from running at all.
  void SetUp() override {
    RadioTest::SetUp();
    bt_devices_clear();
    bt_scanning = false;
    bt_enabled = false;
  }
  // CaseWaitsOutARunningScan raises the flag by hand with no scan behind it to lower it again.
  void TearDown() override { bt_scanning = false; }
  void install(const std::string& script) { install_module(FAKE_BT_MODULE, "bluetooth", script); }
  // The qualified call is needed because this method hides the base one of the same name.
  std::vector<std::string> requests() const { return RadioTest::requests("bluetooth"); }
  // Takes a snapshot through bt_devices_copy, whose return value says how many entries of the
  // local array are filled; the rest is uninitialised and must not be read.
  std::vector<bt_device> devices() {
    bt_device list[BT_MAX_DEVICES];
    int n = bt_devices_copy(list, BT_MAX_DEVICES);
    return std::vector<bt_device>(list, list + n);
  }
  // The cleanup that every scan ends with, whatever happened before.
  void expect_cleaned_up(const std::string& what) {
    EXPECT_FALSE(bt_scanning) << what;
    EXPECT_TRUE(log.contains("eng_bt_hal_unload: HAL library unloaded")) << what;
    EXPECT_TRUE(log.contains("eng_bt_scan_start: mmitest test scan end")) << what;
    // The three commands are the bt_config removals that the first test spells out. The count is a
    // total, so this helper fits a test that has made exactly one scan.
    EXPECT_EQ(3u, commands.commands().size()) << what;
  }
};

TEST_F(BtTest, ScanStoresNewDevicesAndCancelsAfterEach) {
  // The second line repeats the first address in other letter case. Both must count as one device,
  // kept in capitals and under the name that came first.
  install(
      "device 00:11:22:33:44:aa First\n"
      "device 00:11:22:33:44:AA First again\n"
      "device 66:77:88:99:AA:BB Second\n");
  // Returns only when the scan is over, so the list and the requests can be read right after it
  // without waiting.
  eng_bt_scan_start();
  std::vector<bt_device> found = devices();
  ASSERT_EQ(2u, found.size()) << log.dump();
  EXPECT_STREQ("00:11:22:33:44:AA", found[0].address_text);
  EXPECT_STREQ("First", found[0].name);
  EXPECT_STREQ("66:77:88:99:AA:BB", found[1].address_text);
  // Three reports, but only two insertions: the repeat is dropped before it is logged.
  EXPECT_EQ(2, log.count("mmi_bt: Insert the new bt mac"));
  // The repeated address leads to no cancel; each new one does.
  std::vector<std::string> want = {
      "open bluetooth",
      "get_bluetooth_interface",
      "init",
      "callback thread_event 0",
      "callouts",
      "enable",
      "callback adapter_state on",
      "set_adapter_property 7 1 2",
      "start_discovery",
      "callback discovery started",
      "callback device_found 00:11:22:33:44:AA",
      "cancel_discovery",
      "callback device_found 00:11:22:33:44:AA",
      "callback device_found 66:77:88:99:AA:BB",
      "cancel_discovery",
      "callback discovery stopped",
      "disable",
      "callback adapter_state off",
      "cleanup",
      "callback thread_event 1",
      "close",
  };
  // Compares the order as well as the content: discovery starts only after the adapter has
  // reported on, disable follows the end of discovery, and cleanup follows the adapter's off
  // report.
  EXPECT_EQ(want, requests());
  EXPECT_EQ((std::vector<std::string>{"rm -f /data/misc/bluedroid/bt_config.xml",
                                      "rm -f /data/misc/bluedroid/bt_config.new",
                                      "rm -f /data/misc/bluedroid/bt_config.old"}),
            commands.commands());
  expect_cleaned_up("scan");
  // The scan switches the radio off again, so the flag must not claim that it is still on.
  EXPECT_FALSE(bt_enabled);
}

TEST_F(BtTest, CaseShowsFiveDevicesThenDotsAndPasses) {
  std::string script;
  // One device more than the screen shows; the loop index is the last digit, giving six distinct
  // addresses ending in 00 to 05.
  for (int i = 0; i < 6; i++) script += "device 00:00:00:00:00:0" + std::to_string(i) + " Dev\n";
  install(script);
  // No scan was made beforehand: the case runs its own and judges what that one finds.
  EXPECT_EQ(1, test_bt_start());
  EXPECT_EQ(1, phone_results[21].result);
  EXPECT_EQ(5, log.count("eng_bt_display: Display->Number:"));
  // The sixth device is still fetched and logged; only the display stops at five.
  EXPECT_EQ(6, log.count("eng_bt_get_discovery_result: Number:"));
  // Address rows in green, names in white, "... ..." at row 14, the verdict
  // in green below it.
  for (int i = 0; i < 5; i++) {
    // Each device takes two rows: device 0 uses 4 and 5, device 4 uses 12 and 13, which leaves row
    // 14 for the dots and row 15 for the verdict.
    EXPECT_TRUE(screen.row_has(4 + 2 * i, kGreen)) << i;
    EXPECT_TRUE(screen.row_has(5 + 2 * i, kWhiteRgb)) << i;
  }
  EXPECT_TRUE(screen.row_has(14, kWhiteRgb));
  EXPECT_TRUE(screen.row_has(15, kGreen));
  EXPECT_FALSE(screen.row_has(16, kGreen));
  // Shown, then forgotten.
  EXPECT_EQ(0, bt_device_count);
}

TEST_F(BtTest, NoDeviceFailsAndEachScanStartsEmpty) {
  install("device 00:00:00:00:00:01 Dev\n");
  eng_bt_scan_start();
  EXPECT_EQ(1, bt_device_count);
  // The pre-test makes no scan of its own. It judges the list the last scan left: one device gives
  // 1, an empty list gives 2.
  EXPECT_EQ(1, bt_pretest());

  // The next scan finds nothing: neither the pre-test nor the case may pass
  // on the device of the scan before.
  write_script("bluetooth.script", "ends_by_itself\n");
  eng_bt_scan_start();
  EXPECT_EQ(0, bt_device_count);
  EXPECT_EQ(2, bt_pretest());
  EXPECT_EQ(2, phone_results[21].result);

  // Clears the pre-test's fail, so that the 2 expected next can only come from the case itself.
  results_reset();
  EXPECT_EQ(2, test_bt_start());
  EXPECT_EQ(2, phone_results[21].result);
  // With no device rows to draw, the red verdict moves up to row 4, where the first address would
  // stand.
  EXPECT_TRUE(screen.row_has(4, kRed));
  EXPECT_TRUE(log.contains("Discovery State Changed: BT_DISCOVERY_STOPPED"));
}

TEST_F(BtTest, CaseWaitsOutARunningScan) {
  // Six raw bytes written as octal escapes, passed with the length 6 that an address property must
  // have.
  bt_property_t props[] = {{BT_PROPERTY_BDADDR, 6, (void*)"\1\2\3\4\5\6"}};
  // Calling the callback directly fills the list without a scan, which gives the case something it
  // could wrongly clear.
  device_found_cb(1, props);
  ASSERT_EQ(1, bt_device_count);
  bt_scanning = true;  // the auto tests' scan
  install("device 00:00:00:00:00:01 Dev\n");
  // The result is 0, neither pass (1) nor fail (2), and the stored result stays 0 as well: a busy
  // radio says nothing about whether it works.
  EXPECT_EQ(0, test_bt_start());
  EXPECT_TRUE(screen.row_has(3, kWhiteRgb));
  EXPECT_FALSE(screen.row_has(2, kWhiteRgb));
  EXPECT_EQ(0, phone_results[21].result);
  // The module was installed and ready, so an empty list shows that the case never tried to open
  // it.
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(1, bt_device_count);  // the other scan's list is left alone
  EXPECT_TRUE(bt_scanning);
  // A scan asked for meanwhile does not run either.
  eng_bt_scan_start();
  EXPECT_TRUE(requests().empty());
}

TEST_F(BtTest, HalWithoutModuleOrInterfaceFailsAndCleansUp) {
  // One way for the HAL to be unusable per row, with the exact requests expected from it. A device
  // that opened but has no interface must be closed again; one that failed to open must not be.
  struct Case {
    const char* what;
    bool installed;
    std::string script;
    std::vector<std::string> requests;
  } cases[] = {
      {"no module", false, "", {}},
      {"device does not open", true, "fail open\n", {"open bluetooth"}},
      {"no interface",
       true,
       "no_interface\n",
       {"open bluetooth", "get_bluetooth_interface", "close"}},
  };
  for (const Case& c : cases) {
    // A new root for each row, so that the module and the request record of the row before cannot
    // be seen.
    hosttest::FixtureRoot fresh;
    hosttest::FakeCommands cmds;
    log.clear();
    if (c.installed) {
      // Copied in binary mode, byte for byte, because the file is a shared library that has to
      // load.
      std::ifstream in(FAKE_BT_MODULE, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      fresh.write("/system/lib/hw/bluetooth.default.so", bytes.str());
      fresh.write("/system/lib/hw/bluetooth.script", c.script);
    }
    EXPECT_EQ(-1, eng_bt_open()) << c.what;
    std::istringstream in(fresh.read("/system/lib/hw/bluetooth.requests"));
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    // Nothing reaches a HAL that is not there.
    EXPECT_EQ(c.requests, got) << c.what;
    EXPECT_TRUE(log.contains("mmitest BT MMI:HAL failed to initialize, exit")) << c.what;

    // The same failure seen through a whole scan: it must still reach its end and lower
    // bt_scanning, or later scans would be refused.
    eng_bt_scan_start();
    EXPECT_EQ(0, bt_device_count) << c.what;
    EXPECT_FALSE(bt_scanning) << c.what;
    EXPECT_TRUE(log.contains("eng_bt_scan_start: mmitest test scan end")) << c.what;
  }
}

TEST_F(BtTest, DroppedCallbacksTimeOutAndTheScanStillEnds) {
  struct Case {
    const char* script;
    const char* timeout_log;
    int64_t waited_ms;  // fake time spent in waits that ran out
    // Whether a disable request is expected. An adapter that never reported on is not switched
    // off, but cleanup is due in either case.
    bool disabled;
  } cases[] = {
      {"drop adapter_on\n", "wait for sem eng_bt_open timout.", 3000 + 3000, false},
      {"drop discovery_stopped\ndevice 00:00:00:00:00:01 Dev\n", "wait for sem eng_bt_open timout[",
       20000, true},
      {"drop adapter_off\ndevice 00:00:00:00:00:01 Dev\n", "wait for sem eng_bt_disbale timout",
       3000, true},
  };
  install("");
  for (const Case& c : cases) {
    log.clear();
    // Each round has to begin with the radio taken as off, whatever the lost callback of the round
    // before left behind.
    bt_enabled = false;
    write_script("bluetooth.script", c.script);
    // Emptied so that the counts of disable and cleanup below belong to this round alone.
    write_script("bluetooth.requests", "");
    hosttest::FakeCommands cmds;
    int64_t before = fake_ms();
    // The clock's counter keeps growing over the rounds, so only the difference from here is
    // meaningful.
    int timeouts = op.clock().timed_out_waits();
    eng_bt_scan_start();
    EXPECT_EQ(1, log.count(ANDROID_LOG_ERROR, c.timeout_log)) << c.script << log.dump();
    // The first row loses two waits of 3000 ms, the others one. The comparison adds 1 exactly for
    // the 6000 row, so 2 - 1 and 1 - 0 both come to 1.
    EXPECT_EQ(1, op.clock().timed_out_waits() - timeouts - (c.waited_ms == 6000)) << c.script;
    // A lower bound only, since other sleeps of the scan may also move the fake clock.
    EXPECT_GE(fake_ms() - before, c.waited_ms) << c.script;
    std::vector<std::string> got = requests();
    EXPECT_EQ(c.disabled ? 1 : 0, count(got, "disable")) << c.script;
    EXPECT_EQ(1, count(got, "cleanup")) << c.script;
    EXPECT_FALSE(bt_scanning) << c.script;
    EXPECT_TRUE(log.contains("eng_bt_scan_start: mmitest test scan end")) << c.script;
  }
}

TEST_F(BtTest, LostAdapterOffDoesNotStopTheNextScan) {
  install("drop adapter_off\ndevice 00:00:00:00:00:01 Dev\n");
  eng_bt_scan_start();
  // The off report never came, yet the flag is lowered; if it stayed up, the next open would not
  // enable the radio.
  EXPECT_FALSE(bt_enabled);
  // A healthy radio next time: the scan enables it again and finds the device.
  write_script("bluetooth.script", "device 00:00:00:00:00:02 Next\n");
  write_script("bluetooth.requests", "");
  bt_devices_clear();
  eng_bt_scan_start();
  // The request record was emptied after the first scan, so this one enable belongs to the second.
  EXPECT_EQ(1, count(requests(), "enable"));
  EXPECT_EQ(1, bt_device_count);
  EXPECT_FALSE(log.contains("Bluetooth is already enabled"));
}

TEST_F(BtTest, DeviceReportsTakeOnlyWellFormedProperties) {
  const uint8_t address[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01};
  // Longer than a stored name can be: 300 characters go in and 248 are expected back.
  std::string long_name(300, 'n');
  struct Case {
    const char* what;
    bt_property_t name;
    // The second property of the report, normally the address. The "no address" row puts another
    // name here, so that the report has two properties but nothing to identify the device by.
    bt_property_t addr;
    int stored;
    std::string want_name;
  } cases[] = {
      {"long name",
       {BT_PROPERTY_BDNAME, 300, &long_name[0]},
       {BT_PROPERTY_BDADDR, 6, (void*)address},
       1,
       std::string(248, 'n')},
      {"name shorter than its buffer",
       {BT_PROPERTY_BDNAME, 3, (void*)"phone"},
       {BT_PROPERTY_BDADDR, 6, (void*)address},
       1,
       "pho"},
      {"negative name length",
       {BT_PROPERTY_BDNAME, -5, (void*)"phone"},
       {BT_PROPERTY_BDADDR, 6, (void*)address},
       1,
       ""},
      {"no address",
       {BT_PROPERTY_BDNAME, 5, (void*)"phone"},
       {BT_PROPERTY_BDNAME, 1, (void*)"x"},
       0,
       ""},
      {"address of 5 bytes",
       {BT_PROPERTY_BDNAME, 5, (void*)"phone"},
       {BT_PROPERTY_BDADDR, 5, (void*)address},
       0,
       ""},
      {"address of 7 bytes",
       {BT_PROPERTY_BDNAME, 5, (void*)"phone"},
       {BT_PROPERTY_BDADDR, 7, (void*)address},
       0,
       ""},
      {"negative address length",
       {BT_PROPERTY_BDNAME, 5, (void*)"phone"},
       {BT_PROPERTY_BDADDR, -6, (void*)address},
       0,
       ""},
  };
  for (const Case& c : cases) {
    bt_devices_clear();
    bt_property_t props[2] = {c.name, c.addr};
    device_found_cb(2, props);
    std::vector<bt_device> found = devices();
    // Must stop the test on a mismatch, because found[0] is read below and does not exist in an
    // empty list.
    ASSERT_EQ((size_t)c.stored, found.size()) << c.what;
    if (c.stored) {
      EXPECT_STREQ("DE:AD:BE:EF:00:01", found[0].address_text) << c.what;
      EXPECT_EQ(c.want_name, found[0].name) << c.what;
    }
  }
  // At most ten devices are kept.
  bt_devices_clear();
  for (int i = 0; i < 12; i++) {
    // The last byte differs each time; equal addresses would be merged and the limit never
    // reached.
    uint8_t a[6] = {1, 2, 3, 4, 5, (uint8_t)i};
    bt_property_t p = {BT_PROPERTY_BDADDR, 6, a};
    device_found_cb(1, &p);
  }
  EXPECT_EQ(BT_MAX_DEVICES, bt_device_count);
}

// Carries the alarm from the thread that delivers it to the waiting test. It counts instead of
// using a flag, so that one Latch serves several alarms in a row.
struct Latch {
  std::mutex mutex;
  std::condition_variable cond;
  int fired = 0;
};

// Counts under the mutex that the waiter holds while it checks, so a wake-up cannot fall between
// the check and the wait.
void on_alarm(void* data) {
  Latch* latch = static_cast<Latch*>(data);
  std::lock_guard<std::mutex> lock(latch->mutex);
  latch->fired++;
  latch->cond.notify_all();
}

TEST(BtWakeAlarm, ZeroDelayStillFires) {
  Latch latch;
  for (uint64_t delay : {0u, 1u, 0u}) {
    int before;
    {
      std::lock_guard<std::mutex> lock(latch.mutex);
      // Read before the alarm is set: with a delay of 0 it may fire before the wait begins, and
      // the condition is then already true.
      before = latch.fired;
    }
    ASSERT_TRUE(bt_set_wake_alarm(delay, true, on_alarm, &latch));
    std::unique_lock<std::mutex> lock(latch.mutex);
    // Waits in real time and returns the condition's value, so an alarm that never fires fails
    // after 30 seconds instead of hanging the test.
    EXPECT_TRUE(latch.cond.wait_for(lock, std::chrono::seconds(30), [&] {
      return latch.fired > before;
    })) << delay;
  }
  EXPECT_EQ(0, bt_acquire_wake_lock("bt"));
  EXPECT_EQ(0, bt_release_wake_lock("bt"));
}

// Codes 0 and 6 are both named; 7 and -1 lie just outside them and must give the fallback text.
TEST(BtStatus, NamesForTheLog) {
  EXPECT_STREQ("BT_STATUS_SUCCESS", bt_status_name(0));
  EXPECT_STREQ("BT_STATUS_BUSY", bt_status_name(4));
  EXPECT_STREQ("BT_STATUS_UNSUPPORTED", bt_status_name(6));
  EXPECT_STREQ("unknown status code", bt_status_name(7));
  EXPECT_STREQ("unknown status code", bt_status_name(-1));
}

}  // namespace
