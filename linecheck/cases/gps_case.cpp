// GPS test (case 23) and its pre-test.
#include "cases/gps_case.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <hardware_legacy/power.h>

#include <mutex>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/command.h"
#include "platform/host/devpath.h"

namespace {

// Loads the GPS HAL, runs the receiver and judges its satellite reports. test_gps_start() opens
// the receiver, starts processThread_show() and waits for a key; reports arrive through
// gps_sv_status_cb(), which fills the shared atomics, and the display thread reads them about once
// a second, draws them and pushes a pass or fail key. g_hal_lock serialises opening, closing and
// forgetting the HAL, while the report path takes no lock. gps_pretest() starts nothing and only
// reads the count left by reports since the last gpsOpen().
const int kTimeoutSeconds = 30;
const int kPassSatellites = 3;  // more than this many
const int kPassSnr = 34;        // and one above this
const char kWakeLockName[] = "gps_native_test";

// Guards loading the HAL and starting and stopping the receiver.
std::mutex g_hal_lock;
gps_device_t* g_device = nullptr;
const GpsInterface* g_interface = nullptr;  // set once init succeeded

// The timeout is measured from this time; g_countdown is only the number shown on the screen.
std::atomic<long> g_open_time{0};
std::atomic<int> g_countdown{kTimeoutSeconds};

// These callbacks do nothing, but they give the HAL real functions to call in their slots.
void location_cb(GpsLocation*) {}
void status_cb(GpsStatus*) {}
void nmea_cb(GpsUtcTime, const char*, int) {}
void set_capabilities_cb(uint32_t) {}
void request_utc_time_cb(void) {}
void acquire_wakelock_cb(void) { acquire_wake_lock(PARTIAL_WAKE_LOCK, kWakeLockName); }
void release_wakelock_cb(void) { release_wake_lock(kWakeLockName); }

// Filled by position, so the order has to match GpsCallbacks in hardware/gps.h, with the size
// first.
GpsCallbacks g_callbacks = {
    sizeof(GpsCallbacks),
    location_cb,
    status_cb,
    gps_sv_status_cb,
    nmea_cb,
    set_capabilities_cb,
    acquire_wakelock_cb,
    release_wakelock_cb,
    create_thread_callback,
    request_utc_time_cb,
    nullptr,
    nullptr,
};

long now_seconds(void) {
  struct timespec now = {0, 0};
  clock_now(&now);
  return (long)now.tv_sec;
}

// Callers hold g_hal_lock. The pointer is cleared even when there is no close function, so a
// second call does nothing.
void close_device(void) {
  if (g_device != nullptr && g_device->common.close != nullptr)
    g_device->common.close(&g_device->common);
  g_device = nullptr;
}

// Module, device, interface and init; the interface is kept only once init
// succeeded, so a failed init is tried again by the next open.
int load_hal(void) {
  const hw_module_t* module = nullptr;
  if (hw_get_module(GPS_HARDWARE_MODULE_ID, &module) != 0 || module == nullptr ||
      module->methods == nullptr || module->methods->open == nullptr) {
    LOGE("%s: mmitest call hw_get_module() failed\n", "gpsOpen");
    return -1;
  }
  LOGD("%s: mmitest call hw_get_module() success\n", "gpsOpen");
  hw_device_t* device = nullptr;
  if (module->methods->open(module, GPS_HARDWARE_MODULE_ID, &device) != 0 || device == nullptr) {
    LOGE("%s: mmitest call open() GPS MODULE failed\n", "gpsOpen");
    return -1;
  }
  LOGD("%s: mmitest call open() GPS MODULE success\n", "gpsOpen");
  // gps_device_t starts with its hw_device_t member, so the same address serves as both.
  g_device = reinterpret_cast<gps_device_t*>(device);
  const GpsInterface* gps =
      g_device->get_gps_interface != nullptr ? g_device->get_gps_interface(g_device) : nullptr;
  if (gps == nullptr) {
    LOGE("%s: mmitest call get_gps_interface() failed\n", "gpsOpen");
    close_device();
    return -1;
  }
  LOGD("%s: mmitest call get_gps_interface() success\n", "gpsOpen");
  if (gps->init(&g_callbacks) != 0) {
    LOGE("%s: mmitest sGpsIntrfc->init(&sGpsCallbacks) failed\n", "gpsOpen");
    close_device();
    return -1;
  }
  g_interface = gps;
  // Only a fresh load pays for this wait; a later gpsOpen() finds g_interface set and skips
  // load_hal().
  clock_sleep_ms(GPS_OPEN_SETTLE_MS);
  return 0;
}

bool catches_the_star(void) {
  // Copied once, so a report arriving meanwhile cannot change the loop's bound. Four satellites
  // with 20, 34, 35 and 10 pass because of the 35; with 34 as the best they do not, and three
  // never do, however strong.
  int n = gps_sv_in_view;
  if (n <= kPassSatellites) return false;
  if (n > GPS_MAX_SVS) n = GPS_MAX_SVS;
  for (int i = 0; i < n; i++) {
    if (gps_snr[i] > kPassSnr) return true;
  }
  return false;
}

// An SNR as the integer the pass rule compares (truncated). A value that is
// no number or does not fit an int (NaN, the infinities, 1e30) is no
// reading: converting it is undefined and differs between targets, so it
// counts as 0, which never passes.
int snr_reading(float snr) {
  // Written as a negated range because comparisons with NaN are false, so NaN ends up here too. In
  // range, the fraction is dropped: 34.9 becomes 34, which does not exceed kPassSnr.
  if (!(snr > -2147483648.0f && snr < 2147483648.0f)) return 0;
  return (int)snr;
}

// Carries the HAL's start function, which returns nothing, through pthread_create(), which wants
// one returning void*.
struct thread_start {
  void (*start)(void*);
  void* arg;
};

void* run_thread(void* p) {
  // Copied and freed before the call, so the record is not leaked if start never returns or ends
  // the thread itself.
  thread_start ts = *static_cast<thread_start*>(p);
  delete static_cast<thread_start*>(p);
  ts.start(ts.arg);
  return nullptr;
}

}  // namespace

std::atomic<int> gps_sv_in_view{0};
std::atomic<int> gps_sv_previous{0};
std::atomic<int> gps_sv_seen{0};
std::atomic<int> gps_snr[GPS_MAX_SVS];
std::atomic<bool> gps_started{false};
std::atomic<bool> gps_running{false};

int gpsOpen(void) {
  std::lock_guard<std::mutex> lock(g_hal_lock);
  // Cleared before the early return, so opening a receiver that already runs also makes the
  // pre-test count only reports from now on.
  gps_sv_seen = 0;
  if (gps_started) {
    LOGD("%s: Gps is already enabled\n", __func__);
    return 0;
  }
  char path[PATH_MAX];
  if (dev_path(path, sizeof(path), "data/gps_outdirfile.txt") == 0) unlink(path);
  cmd_system("rm /data/gps/log/*");
  if (g_interface == nullptr && load_hal() != 0) return -1;
  int ret = g_interface->start();
  if (ret != 0) {
    LOGE("%s: mmitest sGpsIntrfc->start() failed,ret = %d\n", __func__, ret);
  } else {
    LOGD("%s: mmitest sGpsIntrfc->start() success\n", __func__);
  }
  gps_started = true;
  LOGD("%s: mmitest gOpenTime=%ld\n", __func__, (long)g_open_time);
  gps_sv_in_view = 0;
  return 0;
}

int gpsClose(void) {
  std::lock_guard<std::mutex> lock(g_hal_lock);
  if (g_interface != nullptr) {
    int ret = g_interface->stop();
    LOGD("%s: sGpsIntrfc->stop() ret=%d\n", __func__, ret);
  }
  // gps_sv_seen is left as it is, so gps_pretest() can still answer after the receiver was
  // stopped.
  gps_sv_in_view = 0;
  gps_started = false;
  return 0;
}

void gps_forget_hal(void) {
  std::lock_guard<std::mutex> lock(g_hal_lock);
  // The interface came from the device, so it is cleaned up before the device is closed.
  if (g_interface != nullptr && g_interface->cleanup != nullptr) g_interface->cleanup();
  g_interface = nullptr;
  close_device();
  gps_started = false;
}

void gps_sv_status_cb(GpsSvStatus* sv_status) {
  if (sv_status == nullptr) return;
  // The count comes from the receiver: never copy past the record's array.
  int n = sv_status->num_svs;
  if (n < 0) n = 0;
  if (n > GPS_MAX_SVS) n = GPS_MAX_SVS;
  for (int i = 0; i < n; i++) gps_snr[i] = snr_reading(sv_status->sv_list[i].snr);
  // The SNR entries are written before the count, so a reader that sees a larger count finds its
  // entries filled. The old count is kept for gps_show_result(), which clears rows by it.
  gps_sv_previous = gps_sv_in_view.load();
  gps_sv_in_view = n;
  gps_sv_seen = n;
}

pthread_t create_thread_callback(const char* name, void (*start)(void*), void* arg) {
  LOGD("%s: %s called\n\n", __func__, name != nullptr ? name : "");
  pthread_t thread = 0;
  // run_thread() owns the record once the thread exists; it is deleted here only when no thread
  // was made.
  thread_start* ts = new thread_start{start, arg};
  if (start == nullptr || pthread_create(&thread, nullptr, run_thread, ts) != 0) {
    log_failure(errno, __LINE__, "%s: pthread_create fail", __func__);
    delete ts;
    return 0;
  }
  return thread;
}

namespace {
// The row after the last one the display drew, for the next display.
int gps_rows_end = 0;
}  // namespace

void gps_show_result(int mode) {
  ui_clear_rows(4, 2);
  ui_set_style_colour(UI_STYLE_TEXT);
  char text[64];
  switch (mode) {
    case 0: snprintf(text, sizeof(text), "Test Fail!"); break;
    case 1: snprintf(text, sizeof(text), "Test Pass!"); break;
    case 2: snprintf(text, sizeof(text), "%s, %ds", "BT Scaning...", (int)g_countdown); break;
    default:
      LOGD("%s: wrong show result\n", __func__);
      text[0] = '\0';
      break;
  }
  int row = ui_draw_text_line(4, 0, text);
  int n = gps_sv_in_view;
  if (n > GPS_MAX_SVS) n = GPS_MAX_SVS;
  // The satellite rows stop above the buttons, and so does their clearing,
  // which takes in every row the last display drew.
  const int band = ui_button_band_row();
  // One row for the count and one per satellite of the previous report, raised to what the last
  // display used and cut at the buttons. With row 5, a previous count of 3, a last end of 12 and
  // the band at 10, this gives 4, then 7, then 5, so rows 5 to 9 are cleared.
  int clear = gps_sv_previous + 1;
  if (gps_rows_end - row > clear) clear = gps_rows_end - row;
  if (row + clear > band) clear = band - row;
  if (clear > 0) ui_clear_rows(row, clear);
  ui_set_style_colour(UI_STYLE_TEXT);
  snprintf(text, sizeof(text), "GPS NUM: %d", n);
  row = ui_draw_text_line(row, 0, text);
  gr_flip();
  for (int i = 0; i < n; i++) {
    snprintf(text, sizeof(text), "GPS SNR: %d", (int)gps_snr[i]);
    // Tested for the whole line before drawing, so a text that takes several rows cannot run into
    // the buttons.
    if (row + ui_text_line_rows(text) > band) break;
    row = ui_draw_text_line(row, 0, text);
  }
  gps_rows_end = row;
  gr_flip();
}

void* processThread_show(void*) {
  // Drops the count of an earlier report, so a pass needs one that arrives after this point.
  gps_sv_in_view = 0;
  g_countdown = kTimeoutSeconds;
  while (gps_running) {
    long now = now_seconds();
    LOGD("%s: now_time = %ld, open_time=%ld\n", __func__, now, (long)g_open_time);
    if (catches_the_star()) {
      gps_show_result(1);
      LOGD("%s: mmitest GPS Test PASS Catch the Star\n", __func__);
      ui_push_result_key(RESULT_KEY_PASS);
      // The key is already pushed, but the handler joins this thread, so the verdict stays on the
      // screen for this long.
      clock_sleep_ms(3000);
      break;
    }
    // Whole seconds and a strict comparison: a difference of 30 still goes on, 31 fails. The
    // satellites are judged first, so a catch in the last round still passes.
    if (now - g_open_time > kTimeoutSeconds) {
      gps_show_result(0);
      LOGD("%s: mmitest GPS Test FAILED\n", __func__);
      ui_push_result_key(RESULT_KEY_FAIL);
      clock_sleep_ms(1000);
      break;
    }
    gps_show_result(2);
    LOGD("%s: mmitest GPS Testing ......\n", __func__);
    clock_sleep_ms(1000);
    g_countdown--;
  }
  return nullptr;
}

int test_gps_start(void) {
  gps_rows_end = 0;
  ui_clear_screen();
  ui_set_title("> Test GPS");
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(2, 0, "Wait Please...");
  gr_flip();
  int ret = gpsOpen();
  if (ret < 0) {
    LOGE("%s: gps open failed ret = %d\n", __func__, ret);
    return -1;
  }
  // Taken after gpsOpen(), so loading the HAL and letting it settle do not count towards the
  // timeout. This and gps_running have to be set before the thread starts, as it reads both at
  // once.
  g_open_time = now_seconds();
  gps_running = true;
  // The display thread may push its verdict before the wait begins: the
  // queue is emptied now, and the wait keeps what it finds.
  ui_clear_key_queue();
  pthread_t thread;
  bool joined = pthread_create(&thread, nullptr, processThread_show, nullptr) == 0;
  if (!joined) log_failure(errno, __LINE__, "%s: pthread_create fail", __func__);
  clock_sleep_ms(10);
  ret = ui_handle_button_keep_keys("PASS", nullptr, "FAIL");
  // The display thread is stopped and joined before the receiver is closed, since gpsClose()
  // zeroes the count that thread draws and judges.
  gps_running = false;
  if (joined) pthread_join(thread, nullptr);
  gpsClose();
  set_case_result(CASE_GPS, ret);
  return ret;
}

int gps_pretest(void) {
  // One satellite in the latest report is enough here, whatever its SNR.
  int ret = gps_sv_seen > 0 ? RESULT_PASS : RESULT_FAIL;
  set_case_result(CASE_GPS, ret);
  return ret;
}
