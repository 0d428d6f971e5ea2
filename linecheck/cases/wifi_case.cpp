// WiFi test (case 22) and its pre-test.
#include "cases/wifi_case.h"

#include <errno.h>
#include <hardware_legacy/wifi.h>
#include <netutils/ifc.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/radio_sem.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

const char kInterface[] = "wlan0";
// The access point records take these in turn.
const ui_style kRecordStyles[] = {UI_STYLE_RED, UI_STYLE_BLUE, UI_STYLE_GREEN};
const int kCommandTries = 3;
const int kConnectTries = 5;
const int kScanTries = 3;
const int kScanWaitMs = 4000;
const int kEventThreadWaitMs = 2000;
const int kPretestWaitMs = 20000;
static_assert(kEventThreadWaitMs + kConnectTries * 200 == WIFI_OPEN_TIMEOUT_MS,
              "the open's time-outs");

std::mutex g_aps_lock;
wifi_ap g_aps[WIFI_MAX_APS];

radio_sem g_wifi_sem = RADIO_SEM_INITIALIZER;
// Serialises eng_wifi_scan_start() between the auto tests and the case.
std::mutex g_scan_start_lock;

// The scan condition: set when the supplicant reported scan results.
pthread_mutex_t g_scan_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_scan_cond;
bool g_scan_results = false;
// Whether the event thread runs, for wifiClose() to wait until it left.
pthread_cond_t g_event_cond;
bool g_event_thread = false;
std::atomic<int> g_event_loop{0};

void init_conditions(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    clock_cond_init(&g_scan_cond);
    clock_cond_init(&g_event_cond);
  });
}

void clear_aps(void) {
  std::lock_guard<std::mutex> lock(g_aps_lock);
  memset(g_aps, 0, sizeof(g_aps));
}

// Copies [begin, end) into out (size bytes), cut to fit, terminated.
void copy_text(char* out, size_t size, const char* begin, const char* end) {
  size_t n = (size_t)(end - begin);
  if (n > size - 1) n = size - 1;
  memcpy(out, begin, n);
  out[n] = '\0';
}

int parse_int(const char* begin, const char* end) {
  char text[16];
  copy_text(text, sizeof(text), begin, end);
  return (int)strtol(text, nullptr, 10);
}

// The field at *p up to the next tab (or end); moves *p past the separator,
// and past a second tab directly after it.
void next_field(const char** p, const char* end, const char** field_begin, const char** field_end) {
  const char* q = *p;
  *field_begin = q;
  while (q < end && *q != '\t') q++;
  *field_end = q;
  if (q < end) q++;
  if (q < end && *q == '\t') q++;
  *p = q;
}

int wifi_get_status(void) {
  int status = wifi_status;
  LOGD("%s: status = %d\n", "wifiGetStatus", status);
  return status;
}

bool scan_reported(void) { return g_scan_results; }
bool event_thread_gone(void) { return !g_event_thread; }

// Waits up to ms for done() to hold, checked under g_scan_mutex: 0 once it
// holds, else the wait's error number.
int wait_until(pthread_cond_t* cond, bool (*done)(void), int ms) {
  struct timespec deadline;
  if (clock_now(&deadline) != 0) return errno != 0 ? errno : EINVAL;
  timespec_add_ms(&deadline, ms);
  int rc = 0;
  pthread_mutex_lock(&g_scan_mutex);
  while (!done() && rc == 0) rc = clock_cond_timedwait(cond, &g_scan_mutex, &deadline);
  if (done()) rc = 0;
  pthread_mutex_unlock(&g_scan_mutex);
  return rc;
}

// Starts `body` on a detached thread: pthread_create's result.
int start_detached(void* (*body)(void*)) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, body, nullptr);
  pthread_attr_destroy(&attr);
  return rc;
}

}  // namespace

std::atomic<int> wifi_status{0};
std::atomic<int> wifi_ap_count{0};

int wifi_aps_copy(wifi_ap* out, int max) {
  std::lock_guard<std::mutex> lock(g_aps_lock);
  int n = wifi_ap_count;
  if (n > max) n = max;
  if (n > WIFI_MAX_APS) n = WIFI_MAX_APS;
  for (int i = 0; i < n; i++) out[i] = g_aps[i];
  return n < 0 ? 0 : n;
}

int wifiCommand(const char* command, char* reply, int size) {
  if (command == nullptr || reply == nullptr || size <= 0) return -1;
  char text[64];
  snprintf(text, sizeof(text), "IFNAME=%s %s", kInterface, command);
  LOGD("%s: 'mInterfaceCmd=%s!\n", __func__, text);
  for (int i = 1; i <= kCommandTries; i++) {
    size_t len = (size_t)size - 1;
    if (wifi_command(text, reply, &len) == 0) {
      if (len > (size_t)size - 1) len = (size_t)size - 1;
      reply[len] = '\0';
      return (int)len;
    }
    log_failure(errno, __LINE__, "%s: '%s'(%d): error", __func__, text, i);
    clock_sleep_ms(1000);
  }
  LOGE("%s: '%s' retry %d, always fail!\n", __func__, command, kCommandTries);
  return -1;
}

void wifiParseLine(const char* begin, const char* end, wifi_ap* ap) {
  memset(ap, 0, sizeof(*ap));
  const char* p = begin;
  const char *field, *field_end;
  next_field(&p, end, &field, &field_end);
  copy_text(ap->address, sizeof(ap->address), field, field_end);
  next_field(&p, end, &field, &field_end);
  ap->frequency = parse_int(field, field_end);
  next_field(&p, end, &field, &field_end);
  ap->signal = parse_int(field, field_end);
  next_field(&p, end, &field, &field_end);  // flags
  copy_text(ap->ssid, sizeof(ap->ssid), p, end);
  LOGD("%s: mac = %s, name = %s, sig = %d, freq = %d\n", __func__, ap->address, ap->ssid,
       ap->signal, ap->frequency);
}

int wifiGetScanResult(wifi_ap* aps, int max) {
  LOGD("%s: ---- wifiGetScanResult enter\n", __func__);
  static char reply[4096];  // only the scan thread reads results
  int n = wifiCommand("SCAN_RESULTS", reply, sizeof(reply));
  if (n <= 0 || strstr(reply, "bssid") == nullptr) {
    LOGE("%s: scan results fail: %s\n", __func__, n > 0 ? reply : "");
    return -2;
  }
  const char* end = reply + n;
  const char* line = (const char*)memchr(reply, '\n', (size_t)n);  // past the header
  int count = 0;
  while (line != nullptr && line < end && count < max) {
    line++;
    const char* line_end = (const char*)memchr(line, '\n', (size_t)(end - line));
    if (line_end == nullptr) line_end = end;
    if (line_end > line) wifiParseLine(line, line_end, &aps[count++]);
    line = line_end < end ? line_end : nullptr;
  }
  LOGD("%s: ---- wifiGetScanResult exit. num = %d\n", __func__, count);
  return count;
}

int wifiSyncScanAP(wifi_ap* aps, int max) {
  if (aps == nullptr || max <= 0) return -1;
  LOGD("%s: ---- wifiSyncScanAP enter ----\n", __func__);
  init_conditions();
  // Cleared before the scan is asked for, so a quick report is not missed.
  pthread_mutex_lock(&g_scan_mutex);
  g_scan_results = false;
  pthread_mutex_unlock(&g_scan_mutex);
  char reply[64];
  int n = wifiCommand("SCAN", reply, sizeof(reply));
  if (n <= 0 || strstr(reply, "OK") == nullptr) {
    LOGE("%s: scan fail: %s\n", __func__, n > 0 ? reply : "");
    return -2;
  }
  int rc = wait_until(&g_scan_cond, scan_reported, kScanWaitMs);
  if (rc != 0) {
    log_failure(rc, __LINE__, "%s: wait timeout or error!", __func__);
  } else {
    LOGD("%s: wait done.\n", __func__);
  }
  int count = wifiGetScanResult(aps, max);
  LOGD("%s: ---- wifiSyncScanAP exit ----\n", __func__);
  return count;
}

void* wifiEventLoop(void*) {
  LOGD("%s: ---- wifiEventLoop enter ----\n", __func__);
  char event[128];
  while (g_event_loop) {
    if (wifi_wait_for_event(event, sizeof(event)) < 0) {
      // The connection is gone: no event will come again.
      log_failure(errno, __LINE__, "%s: wifi_wait_for_event fail", __func__);
      break;
    }
    if (strstr(event, "SCAN-RESULTS") != nullptr) {
      LOGD("%s: .... scan complete ....\n", __func__);
      pthread_mutex_lock(&g_scan_mutex);
      g_scan_results = true;
      pthread_cond_broadcast(&g_scan_cond);
      pthread_mutex_unlock(&g_scan_mutex);
    }
    if (strstr(event, "TERMINATING") != nullptr) break;
  }
  LOGD("%s: ---- wifiEventLoop exit ----\n", __func__);
  pthread_mutex_lock(&g_scan_mutex);
  g_event_thread = false;
  pthread_cond_broadcast(&g_event_cond);
  pthread_mutex_unlock(&g_scan_mutex);
  return nullptr;
}

void* wifiScanThread(void*) {
  wifi_ap found[WIFI_MAX_APS];
  int count = 0;
  for (int i = 0; i < kScanTries; i++) {
    count = wifiSyncScanAP(found, WIFI_MAX_APS);
    {
      std::lock_guard<std::mutex> lock(g_aps_lock);
      memset(g_aps, 0, sizeof(g_aps));
      for (int j = 0; j < count; j++) g_aps[j] = found[j];
      wifi_ap_count = count;
    }
    if (count != 0 || i == kScanTries - 1) break;
    clock_sleep_ms(1400);
    LOGD("%s: ---- wifi retry scan ----\n", __func__);
  }
  wifi_status &= ~WIFI_STATUS_SCANNING;
  if (count > 0) wifi_status |= WIFI_STATUS_FOUND;
  LOGD("%s: ---- wifiScanThread exit: num = %d,sStatus=%d ----\n", __func__, count,
       (int)wifi_status);
  radio_sem_post(&g_wifi_sem);
  return nullptr;
}

int eng_wifi_get_scan_result(void) {
  LOGD("%s: ---- wifi_scan enter ----\n", "eng_wifi_get_scan_result");
  int status = wifi_status;
  if (!(status & WIFI_STATUS_OPENED)) {
    LOGD("%s: wifi not opened\n", __func__);
    return -1;
  }
  if (status & WIFI_STATUS_SCANNING) {
    radio_sem_post(&g_wifi_sem);
    LOGD("%s: already scannning...\n", __func__);
    return 0;
  }
  wifi_status &= ~(WIFI_STATUS_SCANNING | WIFI_STATUS_FOUND);
  wifi_status |= WIFI_STATUS_SCANNING;
  int rc = start_detached(wifiScanThread);
  if (rc != 0) {
    wifi_status &= ~WIFI_STATUS_SCANNING;
    log_failure(rc, __LINE__, "%s: pthread_create fail", __func__);
    return -1;
  }
  LOGD("%s: ---- wifi_scan exit ----\n", __func__);
  return 0;
}

int eng_wifi_open(void) {
  const char* fn = "wifi_open";
  LOGD("%s: ---- wifi_open enter ----\n", fn);
  init_conditions();
  if (is_wifi_driver_loaded()) wifiClose();
  if (wifi_load_driver() != 0) {
    log_failure(errno, __LINE__, "%s: wifi_load_driver fail!", fn);
    return -1;
  }
  LOGD("%s: ------ start supplicant ------\n", fn);
  if (wifi_start_supplicant(0) != 0) {
    int err = errno;
    wifi_unload_driver();
    log_failure(err, __LINE__, "%s: wifi_start_supplicant fail!", fn);
  }
  LOGD("%s: ------ supplicant start finish ------\n", fn);
  for (int left = kConnectTries - 1; left >= 0; left--) {
    clock_sleep_ms(200);
    if (wifi_connect_to_supplicant() == 0) {
      LOGD("%s: ------ after supplicant connect ------\n", fn);
      wifi_ap_count = -1;
      wifi_status = 0;
      g_event_loop = 1;
      pthread_mutex_lock(&g_scan_mutex);
      g_event_thread = true;
      pthread_mutex_unlock(&g_scan_mutex);
      int rc = start_detached(wifiEventLoop);
      if (rc != 0) {
        pthread_mutex_lock(&g_scan_mutex);
        g_event_thread = false;
        pthread_mutex_unlock(&g_scan_mutex);
        log_failure(rc, __LINE__, "%s: pthread_create fail", fn);
      }
      wifi_status |= WIFI_STATUS_OPENED;
      radio_sem_post(&g_wifi_sem);
      LOGD("%s: ---- wifi_open exit ----\n", fn);
      return 0;
    }
    log_failure(errno, __LINE__, "%s: wifi_connect_to_supplicant the %d th fail!", fn, left);
  }
  LOGD("%s: ------ after supplicant connect ------\n", fn);
  wifi_stop_supplicant(0);
  wifi_unload_driver();
  log_failure(errno, __LINE__, "%s: wifi_connect_to_supplicant finally fail!", fn);
  return -3;
}

int wifiClose(void) {
  init_conditions();
  g_event_loop = 0;
  LOGD("%s: ---- wifi close ----\n", __func__);
  wifi_stop_supplicant(0);
  // The event thread reads the connection until the supplicant's last
  // event: it must have left before the connection goes.
  if (wait_until(&g_event_cond, event_thread_gone, kEventThreadWaitMs) != 0) {
    LOGE("%s: event thread still running[%d]\n", __func__, __LINE__);
  }
  if (ifc_init() == 0) {
    if (ifc_down(kInterface) != 0) {
      log_failure(errno, __LINE__, "%s: Error downing interface: %s", "wcnd_down_network_interface",
                  kInterface);
    }
    ifc_close();
  }
  wifi_unload_driver();
  wifi_close_supplicant_connection();
  LOGD("%s: ---- wifi close done ----\n", __func__);
  wifi_status = 0;
  clear_aps();
  wifi_ap_count = 0;
  return 0;
}

int eng_wifi_scan_start(void) {
  std::lock_guard<std::mutex> lock(g_scan_start_lock);
  radio_sem_reset(&g_wifi_sem);
  int status = wifi_get_status();
  if (!(status & WIFI_STATUS_OPENED)) {
    if (eng_wifi_open() < 0) return -1;
    radio_sem_wait(&g_wifi_sem);
  }
  status = wifi_get_status();
  if ((status & (WIFI_STATUS_SCANNING | WIFI_STATUS_FOUND)) || eng_wifi_get_scan_result() == 0) {
    LOGD("%s: eng_wifi_scan_start exit\n", __func__);
    return 0;
  }
  return -1;
}

int test_wifi_start(void) {
  LOGD("%s: enter\n", __func__);
  ui_clear_screen();
  ui_set_title("> Test WiFi");
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(2, 0, "BT Scaning...");
  gr_flip();
  const int verdict_row = gr_height() / 140;
  const int verdict_column = gr_width() / 36 - 5;
  int ret;
  if (eng_wifi_scan_start() < 0) {
    ui_set_style_colour(UI_STYLE_TEXT);
    ui_draw_text_line(verdict_row, verdict_column, "Test Fail!");
    gr_flip();
    ret = RESULT_FAIL;
  } else {
    while (wifi_status & WIFI_STATUS_SCANNING) radio_sem_wait(&g_wifi_sem);
    int status = wifi_get_status();
    wifi_ap aps[WIFI_MAX_APS];
    int count = wifi_ap_count;
    if (!(status & WIFI_STATUS_FOUND)) {
      clock_sleep_ms(1000);
      ret = RESULT_UNTESTED;
    } else if (count <= 0) {
      clock_sleep_ms(1000);
      ui_set_style_colour(UI_STYLE_TEXT);
      ui_draw_text_line(verdict_row, verdict_column, "Test Fail!");
      ret = RESULT_FAIL;
    } else {
      count = wifi_aps_copy(aps, WIFI_MAX_APS);
      ui_set_style_colour(UI_STYLE_YELLOW);
      ui_draw_text_line(3, 1, "bssid  freq  signal  ssid");
      gr_flip();
      char first[128], second[128];
      int row = 4;
      // Each record takes the rows its two lines wrap onto; the list stops
      // before a record that would not fit above the buttons.
      const int band = ui_button_band_row();
      for (int i = 0; i < count; i++) {
        snprintf(first, sizeof(first), "%.31s %d", aps[i].address, aps[i].frequency);
        snprintf(second, sizeof(second), "%d %.63s", aps[i].signal, aps[i].ssid);
        if (row + ui_text_line_rows(first) + ui_text_line_rows(second) > band) break;
        ui_set_style_colour(kRecordStyles[i % 3]);
        row = ui_draw_text_line(row, 1, first);
        row = ui_draw_text_line(row, 1, second);
      }
      gr_flip();
      ui_set_style_colour(UI_STYLE_TEXT);
      ui_draw_text_line(verdict_row, verdict_column, "Test Pass!");
      gr_flip();
      clock_sleep_ms(1000);
      ret = RESULT_PASS;
    }
  }
  wifiClose();
  set_case_result(CASE_WIFI, ret);
  return ret;
}

int wifi_pretest(void) {
  // A scan under way is waited for (at most 20 s) rather than judged failed.
  struct timespec deadline;
  if ((wifi_status & WIFI_STATUS_SCANNING) && clock_now(&deadline) == 0) {
    timespec_add_ms(&deadline, kPretestWaitMs);
    while ((wifi_status & WIFI_STATUS_SCANNING) &&
           radio_sem_timedwait(&g_wifi_sem, &deadline) == 0) {
    }
  }
  int ret = wifi_ap_count > 0 ? RESULT_PASS : RESULT_FAIL;
  set_case_result(CASE_WIFI, ret);
  return ret;
}
