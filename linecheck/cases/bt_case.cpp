// Bluetooth test (case 21) and its pre-test: load the Bluetooth HAL, switch
// the adapter on, discover until the first new device, switch it off again.
#include "cases/bt_case.h"

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/radio_sem.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/command.h"

namespace {

const int kAdapterWaitMs = 3000;
const int kDiscoveryWaitMs = 20000;
const int kShownDevices = 5;
static_assert(kAdapterWaitMs + 1000 + kDiscoveryWaitMs + kAdapterWaitMs == BT_SCAN_TIMEOUT_MS,
              "the scan's time-outs");

std::mutex g_devices_lock;
bt_device g_devices[BT_MAX_DEVICES];

// The HAL as loaded by the current scan.
hw_device_t* g_device = nullptr;
const bt_interface_t* g_interface = nullptr;
std::atomic<int> g_status{BT_STATUS_SUCCESS};

radio_sem g_adapter_sem = RADIO_SEM_INITIALIZER;
radio_sem g_discovery_sem = RADIO_SEM_INITIALIZER;

bt_callbacks_t g_callbacks;
bt_os_callouts_t g_callouts;

// Waits for a post until ms from now: 0, ETIMEDOUT (or another error of the
// wait), or -1 when the clock cannot be read.
int wait_post(radio_sem* sem, int ms) {
  struct timespec deadline;
  if (clock_now(&deadline) != 0) return -1;
  timespec_add_ms(&deadline, ms);
  return radio_sem_timedwait(sem, &deadline);
}

void set_status(int status) {
  g_status = status;
  check_return_status(status);
}

int eng_bt_hal_load(void) {
  LOGD("%s: mmitest Loading HAL lib + extensions\n", __func__);
  // A freshly loaded stack has its adapter off, whatever an earlier scan's
  // callbacks last said.
  bt_enabled = false;
  const hw_module_t* module = nullptr;
  int err = hw_get_module(BT_HARDWARE_MODULE_ID, &module);
  if (err == 0 &&
      (module == nullptr || module->methods == nullptr || module->methods->open == nullptr)) {
    err = -EINVAL;
  }
  if (err == 0) {
    err = module->methods->open(module, BT_STACK_MODULE_ID, &g_device);
    if (err == 0 && g_device == nullptr) err = -ENODEV;
  }
  if (err == 0) {
    const bluetooth_device_t* bt = reinterpret_cast<const bluetooth_device_t*>(g_device);
    g_interface = bt->get_bluetooth_interface ? bt->get_bluetooth_interface() : nullptr;
    // A device without an interface cannot be driven: treat it as no HAL.
    if (g_interface == nullptr) err = -ENODEV;
  }
  LOGD("%s: mmitest HAL library loaded\n", __func__);
  if (err < 0) {
    LOGE("%s: mmitest BT MMI:HAL failed to initialize, exit\n", __func__);
    // A device opened without an interface is not kept open.
    if (g_device != nullptr && g_device->close != nullptr) g_device->close(g_device);
    g_device = nullptr;
    return -1;
  }
  return 0;
}

void eng_bt_cleanup(void) {
  LOGD("%s: CLEANUP BT\n", __func__);
  if (g_interface != nullptr) {
    g_interface->cleanup();
    check_return_status(g_status);
  }
  g_interface = nullptr;
  // A lost "adapter off" must not make the next scan skip its enable.
  bt_enabled = false;
}

void eng_bt_hal_unload(void) {
  if (g_device != nullptr && g_device->close != nullptr) g_device->close(g_device);
  g_device = nullptr;
  LOGD("%s: HAL library unloaded\n", __func__);
}

// The scan proper, once the caller holds the scanning flag; the caller
// releases it.
void run_claimed_scan(void) {
  LOGD("%s: mmitest test scan begin\n", "eng_bt_scan_start");
  cmd_system("rm -f /data/misc/bluedroid/bt_config.xml");
  cmd_system("rm -f /data/misc/bluedroid/bt_config.new");
  cmd_system("rm -f /data/misc/bluedroid/bt_config.old");
  radio_sem_reset(&g_adapter_sem);
  radio_sem_reset(&g_discovery_sem);
  // Every scan judges only what it found itself.
  bt_devices_clear();

  const char* fn = "eng_bt_scan_start";
  if (eng_bt_open() == 0) {
    int rc = wait_post(&g_adapter_sem, kAdapterWaitMs);
    if (rc < 0) {
      log_failure(errno, __LINE__, "%s: clock_gettime fail.", fn);
    } else if (rc != 0) {
      log_failure(rc, __LINE__, "%s: wait for sem eng_bt_open timout.", fn);
    } else {
      LOGD("%s: start: eng_bt_start_discovery(), bt_enabled=%d\n", fn, (int)bt_enabled);
      clock_sleep_ms(1000);
      eng_bt_start_discovery();
      rc = wait_post(&g_discovery_sem, kDiscoveryWaitMs);
      if (rc < 0) {
        LOGE("%s: clock_gettime fail.\n", fn);
      } else if (rc != 0) {
        log_failure(rc, __LINE__, "%s: wait for sem eng_bt_open timout", fn);
      }
    }
  }

  LOGD("%s: BT_DISCOVERY_STOPPED && start : eng_bt_disable\n", fn);
  eng_bt_disable();
  int rc = wait_post(&g_adapter_sem, kAdapterWaitMs);
  if (rc < 0) {
    // The HAL is still cleaned up and the flag released, or no later scan
    // could ever run.
    log_failure(errno, __LINE__, "%s: clock_gettime fail, errno:%d", fn, errno);
  } else if (rc != 0) {
    log_failure(rc, __LINE__, "%s: wait for sem eng_bt_disbale timout", fn);
  }

  LOGD("%s: get BT_STATE_OFF sem 3 && start : cleanup and unload HAL, bt_enabled=%d\n", fn,
       (int)bt_enabled);
  eng_bt_cleanup();
  eng_bt_hal_unload();
  LOGD("%s: mmitest test scan end\n", fn);
}

bool claim_scan(void) { return !bt_scanning.exchange(true); }

// ---- wake alarm ----
//
// One timer on the monotonic clock, made at the first request: a thread
// that sleeps until the armed time and then runs the callback on a thread of
// its own. Each request re-arms it for one firing.

// Never destroyed: the timer thread waits on it for the program's life.
struct alarm_timer {
  std::mutex lock;
  std::condition_variable cond;
  bool made = false;
  bool armed = false;
  std::chrono::steady_clock::time_point at;
  alarm_cb cb = nullptr;
  void* data = nullptr;
};
alarm_timer& g_alarm = *new alarm_timer;

void alarm_thread(void) {
  std::unique_lock<std::mutex> lock(g_alarm.lock);
  for (;;) {
    g_alarm.cond.wait(lock, [] { return g_alarm.armed; });
    // Re-arming wakes the wait, which then waits for the new time.
    g_alarm.cond.wait_until(lock, g_alarm.at);
    if (!g_alarm.armed || std::chrono::steady_clock::now() < g_alarm.at) continue;
    g_alarm.armed = false;
    alarm_cb cb = g_alarm.cb;
    void* data = g_alarm.data;
    if (cb != nullptr) std::thread([cb, data] { cb(data); }).detach();
  }
}

}  // namespace

std::atomic<int> bt_device_count{0};
std::atomic<bool> bt_scanning{false};
std::atomic<bool> bt_enabled{false};

int bt_devices_copy(bt_device* out, int max) {
  std::lock_guard<std::mutex> lock(g_devices_lock);
  int n = bt_device_count;
  if (n > max) n = max;
  for (int i = 0; i < n; i++) out[i] = g_devices[i];
  return n;
}

void bt_devices_clear(void) {
  std::lock_guard<std::mutex> lock(g_devices_lock);
  memset(g_devices, 0, sizeof(g_devices));
  bt_device_count = 0;
}

const char* bt_status_name(int status) {
  switch (status) {
    case BT_STATUS_SUCCESS: return "BT_STATUS_SUCCESS";
    case BT_STATUS_FAIL: return "BT_STATUS_FAIL";
    case BT_STATUS_NOT_READY: return "BT_STATUS_NOT_READY";
    case BT_STATUS_NOMEM: return "BT_STATUS_NOMEM";
    case BT_STATUS_BUSY: return "BT_STATUS_BUSY";
    case BT_STATUS_DONE: return "BT_STATUS_DONE";
    case BT_STATUS_UNSUPPORTED: return "BT_STATUS_UNSUPPORTED";
    default: return "unknown status code";
  }
}

void check_return_status(int status) {
  if (status == BT_STATUS_SUCCESS) {
    LOGD("%s: mmitest HAL REQUEST SUCCESS\n", __func__);
  } else {
    LOGD("%s: mmitest HAL REQUEST FAILED status : %d (%s)\n", __func__, status,
         bt_status_name(status));
  }
}

// ---- HAL requests ----

void eng_bt_init(void) {
  LOGD("%s: INIT BT Start\n", __func__);
  g_callbacks = bt_callbacks_t();
  g_callbacks.size = sizeof(g_callbacks);
  g_callbacks.adapter_state_changed_cb = adapter_state_changed;
  g_callbacks.device_found_cb = device_found_cb;
  g_callbacks.discovery_state_changed_cb = discovery_state_changed_cb;
  g_callbacks.thread_evt_cb = thread_event_cb;
  g_callouts = bt_os_callouts_t();
  g_callouts.size = sizeof(g_callouts);
  g_callouts.set_wake_alarm = bt_set_wake_alarm;
  g_callouts.acquire_wake_lock = bt_acquire_wake_lock;
  g_callouts.release_wake_lock = bt_release_wake_lock;
  g_status = g_interface->init(&g_callbacks);
  g_status = g_interface->set_os_callouts(&g_callouts);
  LOGD("%s: INIT BT End\n", __func__);
  check_return_status(g_status);
}

void eng_bt_enable(void) {
  LOGD("%s: ENABLE BT\n", __func__);
  if (!bt_enabled) {
    g_status = g_interface->enable(false);
    LOGD("%s: mmitest status=%d \n", __func__, (int)g_status);
    check_return_status(g_status);
  } else {
    LOGD("%s: Bluetooth is already enabled\n", __func__);
  }
}

int eng_bt_open(void) {
  if (eng_bt_hal_load() < 0) return -1;
  LOGD("%s: mmitest hal load finished\n", __func__);
  eng_bt_init();
  LOGD("%s: mmitest init finished\n", __func__);
  eng_bt_enable();
  LOGD("%s: mmitest enable finished\n", __func__);
  return g_status == BT_STATUS_SUCCESS ? 0 : -1;
}

void eng_bt_disable(void) {
  LOGD("%s: DISABLE BT\n", __func__);
  if (bt_enabled && g_interface != nullptr) {
    set_status(g_interface->disable());
  } else {
    LOGD("%s: Bluetooth is already disabled\n", __func__);
  }
}

void eng_bt_start_discovery(void) {
  if (bt_enabled && g_interface != nullptr) {
    LOGD("%s: mmitest before start_discovery\n", __func__);
    int status = g_interface->start_discovery();
    LOGD("%s: mmitest after start_discovery\n", __func__);
    set_status(status);
  } else {
    LOGD("%s: mmitest Bluetooth must be enabled for bt scan to work.\n", __func__);
  }
}

void eng_bt_cancel_discovery(void) {
  if (bt_enabled && g_interface != nullptr) {
    set_status(g_interface->cancel_discovery());
  } else {
    LOGD("%s: Bluetooth must be enabled for bt cancel discovery to work.\n", __func__);
  }
}

void eng_bt_scan_start(void) {
  if (!claim_scan()) {
    LOGD("%s: a scan is already running\n", __func__);
    return;
  }
  run_claimed_scan();
  bt_scanning = false;
}

// ---- HAL callbacks ----

void adapter_state_changed(bt_state_t state) {
  LOGD("%s: ADAP TER STATE UPDATED : %s\n", __func__, state != BT_STATE_OFF ? "ON" : "OFF");
  if (state == BT_STATE_ON) {
    uint8_t mode = BT_SCAN_MODE_CONNECTABLE_DISCOVERABLE;
    bt_property_t property = {BT_PROPERTY_ADAPTER_SCAN_MODE, 1, &mode};
    if (g_interface != nullptr) g_interface->set_adapter_property(&property);
    LOGD(
        "%s: mmitest :::::::::::::::state = "
        "BT_STATE_ON:::::::::::::::::::::::::::::::::\n",
        __func__);
    bt_enabled = true;
  } else {
    LOGD(
        "%s: adapter_state_changed mmitest :::::::::::::::state = "
        "BT_STATE_OFF::::::::::::::::::::::::::::::::\n",
        __func__);
    bt_enabled = false;
  }
  radio_sem_post(&g_adapter_sem);
  LOGD("%s: bt_callbacks eng_bt_init eng_bt_open eng_bt_sem post = %d\n", __func__,
       radio_sem_value(&g_adapter_sem));
}

void discovery_state_changed_cb(bt_discovery_state_t state) {
  if (state == BT_DISCOVERY_STOPPED) {
    LOGD("%s: mmitest BT Discovery State Changed: BT_DISCOVERY_STOPPED\n", __func__);
    radio_sem_post(&g_discovery_sem);
  } else if (state == BT_DISCOVERY_STARTED) {
    LOGD("%s: mmitest BT Discovery State Changed: BT_DISCOVERY_STARTED\n", __func__);
  } else {
    LOGD("%s: mmitest BT Discovery State Changed: BT_DISCOVERY_ERROR\n", __func__);
  }
}

void device_found_cb(int num_properties, bt_property_t* properties) {
  LOGD("%s: mmitest stepinto device_found_cb\n", __func__);
  // The report comes from the air: take only well-formed properties.
  bt_device found;
  memset(&found, 0, sizeof(found));
  bool have_address = false;
  for (int i = 0; properties != nullptr && i < num_properties; i++) {
    const bt_property_t& p = properties[i];
    if (p.val == nullptr || p.len < 0) continue;
    if (p.type == BT_PROPERTY_BDADDR && p.len == BT_ADDRESS_BYTES) {
      memcpy(found.address, p.val, BT_ADDRESS_BYTES);
      const uint8_t* a = found.address;
      snprintf(found.address_text, sizeof(found.address_text), "%02X:%02X:%02X:%02X:%02X:%02X",
               a[0], a[1], a[2], a[3], a[4], a[5]);
      have_address = true;
    } else if (p.type == BT_PROPERTY_BDNAME) {
      size_t n = p.len < BT_NAME_MAX ? (size_t)p.len : (size_t)BT_NAME_MAX;
      memcpy(found.name, p.val, n);
      found.name[n] = '\0';
    }
  }
  if (!have_address) return;
  {
    std::lock_guard<std::mutex> lock(g_devices_lock);
    int count = bt_device_count;
    for (int i = 0; i < count; i++) {
      if (memcmp(g_devices[i].address, found.address, BT_ADDRESS_BYTES) == 0) return;
    }
    if (count >= BT_MAX_DEVICES) return;
    g_devices[count] = found;
    bt_device_count = count + 1;
  }
  LOGD("%s: mmi_bt: Insert the new bt mac : %s name: %s\n", __func__, found.address_text,
       found.name);
  LOGD(
      "%s: mmi_bt:::::::Found the first device && "
      "eng_bt_cancel_discovery():::::::::::::::::::::::::\n",
      __func__);
  eng_bt_cancel_discovery();
}

void thread_event_cb(bt_cb_thread_evt event) {
  if (event == ASSOCIATE_JVM) {
    LOGD("%s: btif task is started, sBtInterface is assigned\n", __func__);
  } else if (event == DISASSOCIATE_JVM) {
    LOGD("%s: btif_task is terminated, sBtInterface is null\n", __func__);
  }
}

// ---- OS callouts ----

bool bt_set_wake_alarm(uint64_t delay_millis, bool should_wake, alarm_cb cb, void* data) {
  (void)should_wake;
  std::lock_guard<std::mutex> lock(g_alarm.lock);
  if (!g_alarm.made) {
    std::thread(alarm_thread).detach();
    g_alarm.made = true;
  }
  g_alarm.cb = cb;
  g_alarm.data = data;
  // A delay of 0 fires as soon as possible; it never leaves the timer unarmed.
  const uint64_t max_ms = (uint64_t)INT64_MAX / 1000000;
  std::chrono::milliseconds delay((int64_t)(delay_millis > max_ms ? max_ms : delay_millis));
  g_alarm.at = std::chrono::steady_clock::now() + delay;
  g_alarm.armed = true;
  g_alarm.cond.notify_all();
  return true;
}

int bt_acquire_wake_lock(const char*) { return BT_STATUS_SUCCESS; }
int bt_release_wake_lock(const char*) { return BT_STATUS_SUCCESS; }

// ---- the case and its pre-test ----

void eng_bt_get_discovery_result(int count) {
  LOGD("%s: The Discoveryed Bluetooth Device List:\n", __func__);
  bt_device devices[BT_MAX_DEVICES];
  int n = bt_devices_copy(devices, count < BT_MAX_DEVICES ? count : BT_MAX_DEVICES);
  for (int i = 0; i < n; i++) {
    LOGD("%s: Number:%02X  MAC: %s Name: %s \n", __func__, i, devices[i].address_text,
         devices[i].name);
  }
}

int eng_bt_display(void) {
  bt_device devices[BT_MAX_DEVICES];
  int n = bt_devices_copy(devices, BT_MAX_DEVICES);
  int row = 4;
  char text[sizeof(devices[0].address_text) + 2];
  for (int i = 0; i < n; i++) {
    ui_set_style_colour(UI_STYLE_GREEN);
    snprintf(text, sizeof(text), "%s :", devices[i].address_text);
    row = ui_draw_text_line(row, 0, text);
    ui_set_style_colour(UI_STYLE_TEXT);
    row = ui_draw_text_line(row, 0, devices[i].name);
    LOGD("%s: Display->Number:%02X  MAC: %s Name: %s \n", __func__, i, devices[i].address_text,
         devices[i].name);
    if (i == kShownDevices - 1) {
      row = ui_draw_text_line(row, 0, "... ...");
      break;
    }
  }
  if (n > 0) {
    ui_set_style_colour(UI_STYLE_GREEN);
    ui_draw_text_line(row, 0, "Test Pass!");
    gr_flip();
    return 0;
  }
  ui_set_style_colour(UI_STYLE_RED);
  ui_draw_text_line(row, 0, "Test Fail!");
  gr_flip();
  return -1;
}

int test_bt_start(void) {
  LOGD("%s: enter\n", __func__);
  ui_clear_screen();
  ui_set_title("> Test Bluetooth");
  ui_set_style_colour(UI_STYLE_TEXT);
  int ret;
  if (!claim_scan()) {
    // The auto tests' scan runs: its devices are left to it.
    ui_draw_text_line(3, 0, "BT is Testing, Please Wait!");
    gr_flip();
    ret = RESULT_UNTESTED;
  } else {
    ui_draw_text_line(2, 0, "BT Scaning...");
    gr_flip();
    run_claimed_scan();
    eng_bt_get_discovery_result(bt_device_count);
    ret = eng_bt_display() == 0 ? RESULT_PASS : RESULT_FAIL;
    bt_devices_clear();
    // Held until its devices were shown and cleared, so that no other scan
    // fills the list meanwhile.
    bt_scanning = false;
  }
  clock_sleep_ms(1000);
  set_case_result(CASE_BLUETOOTH, ret);
  return ret;
}

int bt_pretest(void) {
  int ret = bt_device_count > 0 ? RESULT_PASS : RESULT_FAIL;
  set_case_result(CASE_BLUETOOTH, ret);
  return ret;
}
