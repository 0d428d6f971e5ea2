// Modem start-up and the SIM card case (id 15) with its screen-less
// pre-test.
#include <cutils/properties.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"
#include "base/log.h"
#include "base/case_ids.h"
#include "base/results.h"

pthread_mutex_t modem_lock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<unsigned char> modem_ready{0};
std::atomic<int> sim_count{0};
std::atomic<int> good_sim_count{0};
std::atomic<int> sim_fd[2] = {{-1}, {-1}};

namespace {

// Room for the largest answer (1024 bytes) and its terminator, and for a
// calibration answer also "BIT".
const size_t kTextBytes = MODEM_TEXT_BYTES + 1;
const size_t kCaliBytes = MODEM_TEXT_BYTES + 4;

// Texts filled by start-up, guarded by g_text_lock.
pthread_mutex_t g_text_lock = PTHREAD_MUTEX_INITIALIZER;
char g_version[kTextBytes];
char g_cali[3][kCaliBytes];
char g_imei[2][MODEM_IMEI_BYTES];

const char* const kSimLabels[2] = {"Test SIM1", "Test SIM2"};
const int kFirstLabelRow = 6;

// Run flag of the SIM test's worker.
std::atomic<bool> sim_running{false};

void publish(char* dest, size_t size, const char* text) {
  pthread_mutex_lock(&g_text_lock);
  snprintf(dest, size, "%s", text);
  pthread_mutex_unlock(&g_text_lock);
}

void copy_out(char* out, size_t size, const char* text) {
  if (size == 0) return;
  pthread_mutex_lock(&g_text_lock);
  snprintf(out, size, "%s", text);
  pthread_mutex_unlock(&g_text_lock);
}

// One calibration read: the answer with "BIT" appended.
int read_cali(int which, const char* command, const char* label) {
  char text[kCaliBytes];
  int n = modem_send_at(sim_fd[0], command, text, kTextBytes, 0);
  if (n < 0) return -1;
  memcpy(text + n, "BIT", 4);
  LOGD("%s: get %s[%d]: %s\n", "modem_init_func", label, n, text);
  publish(g_cali[which], sizeof(g_cali[which]), text);
  return 0;
}

int read_imei(int sim) {
  char text[MODEM_IMEI_BYTES];
  int n = modem_send_at(sim_fd[sim], "AT+CGSN", text, sizeof(text), 0);
  if (n < 0) return -1;
  LOGD("%s: get imei[%d]: %s\n", "modem_init_func", n, text);
  publish(g_imei[sim], sizeof(g_imei[sim]), text);
  return 0;
}

// The AT sequence of start-up; 0 when every required step answered.
int startup_sequence(int lte, int count) {
  if (modem_send_at(sim_fd[0], "AT", nullptr, 0, 0) < 0) return -1;
  if (count == 2 && modem_send_at(sim_fd[0], "AT+SMMSWAP=0", nullptr, 0, 0) < 0) return -1;
  char version[kTextBytes];
  int n = modem_send_at(sim_fd[0], "AT+CGMR", version, sizeof(version), 0);
  if (n < 0) return -1;
  LOGD("%s: get modem version[%d]: %s\n", "modem_init_func", n, version);
  publish(g_version, sizeof(g_version), version);
  if (read_cali(0, "AT+SGMR=1,0,3,0", "cali info") < 0) return -1;
  if (read_cali(1, "AT+SGMR=1,0,3,1", "cali info1") < 0) return -1;
  if (lte && read_cali(2, "AT+SGMR=1,0,3,3", "cali info2") < 0) return -1;
  if (read_imei(0) < 0) return -1;
  if (count == 2 && read_imei(1) < 0) return -1;
  if (!lte) {
    for (int i = 0; i < count; i++) {
      if (modem_send_at(sim_fd[i], "AT+SFUN=2", nullptr, 0, 10) < 0) {
        LOGD("%s: AT+SFUN=2 open sim card %d failed\n", "modem_init_func", i);
      }
    }
  }
  return 0;
}

int open_sim_channel(int sim) {
  char path[32];
  modem_channel_path(path, sizeof(path), sim == 0 ? 1 : 4);
  // Retried until the node appears; the failure is logged on the first try
  // and then once a thousand tries, not every millisecond.
  for (long tries = 0;; tries++) {
    int fd = kdev_open(path, O_RDWR);
    if (fd >= 0) return fd;
    if (tries % 1000 == 0) LOGD("%s: open %s = %d\n", "modem_init_func", path, fd);
    clock_sleep_ms(1);
  }
}

// Shows one SIM's verdict from `row`; returns the row after it.
int draw_sim_result(int row, int sim, bool good) {
  ui_set_style_colour(UI_STYLE_TEXT);
  row = ui_draw_text_line(row, 0, kSimLabels[sim]);
  ui_set_style_colour(good ? UI_STYLE_GREEN : UI_STYLE_RED);
  row = ui_draw_text_line(row, 0, good ? "PASS" : "FAIL");
  return row + 1;
}

}  // namespace

void modem_get_version(char* out, size_t size) { copy_out(out, size, g_version); }

void modem_get_cali_info(int which, char* out, size_t size) {
  copy_out(out, size, which >= 0 && which < 3 ? g_cali[which] : "");
}

void modem_get_imei(int sim, char* out, size_t size) {
  copy_out(out, size, sim >= 0 && sim < 2 ? g_imei[sim] : "");
}

int modem_startup(void) {
  const int lte = modem_is_lte();
  const char* prop = lte ? "ro.modem.l.count" : "ro.modem.w.count";
  char value[PROPERTY_VALUE_MAX];
  property_get(prop, value, "");
  const int count = atoi(value);
  sim_count = count;
  LOGD("%s: mmitest get %s = %d\n", "modem_init_func", prop, count);
  if (count != 1 && count != 2) return -1;

  for (int i = 0; i < count; i++) sim_fd[i] = open_sim_channel(i);

  pthread_mutex_lock(&modem_lock);
  int ret = startup_sequence(lte, count);
  if (ret == 0) modem_ready = 1;
  pthread_mutex_unlock(&modem_lock);
  return ret;
}

void* modem_init_func(void*) {
  pthread_detach(pthread_self());
  modem_startup();
  return nullptr;
}

int sim_check_one(int sim, const char* fn) {
  const bool worker = strcmp(fn, "sim_check_thread") == 0;
  int state = -1;
  char answer[512];
  // A SIM whose channel is not open is bad; it never borrows SIM 1's.
  if (sim_fd[sim] >= 0 && modem_send_at(sim_fd[sim], "AT+EUICC?", answer, sizeof(answer), 0) >= 0) {
    char* cursor = strstr(answer, "EUICC");
    if (cursor != nullptr) {
      if (worker) {
        LOGD("%s: sim_check_thread line =%s\n", fn, cursor);
      } else {
        LOGD("%s: test_sim_pretest   line =%s\n", fn, cursor);
      }
      int value;
      if (at_skip_past_colon(&cursor) == 0 && at_next_int(&cursor, &value) == 0) state = value;
    }
  }
  if (worker) {
    LOGD("%s: get sim%d, state=%d\n", fn, sim + 1, state);
  } else {
    LOGD("%s: mmitest get sim%d, state=%d\n", fn, sim + 1, state);
  }
  return state;
}

int test_sim_pretest(void) {
  const int count = sim_count;
  int good = 0;
  if (count == 1 || count == 2) {
    for (int i = 0; i < count; i++) {
      if (sim_check_one(i, __func__) == 0) good++;
    }
  }
  good_sim_count = good;
  // A count the program does not serve never passes.
  const int verdict = (count == 1 || count == 2) && good == count ? RESULT_PASS : RESULT_FAIL;
  set_case_result(CASE_SIM_CARD, verdict);
  return verdict;
}

void* sim_check_thread(void*) {
  const int count = sim_count;
  const bool served = count == 1 || count == 2;
  int row = kFirstLabelRow;
  int good = 0;
  for (int i = 0; served && i < count; i++) {
    if (!sim_running) return nullptr;
    bool ok = sim_check_one(i, __func__) == 0;
    if (ok) good++;
    row = draw_sim_result(row, i, ok);
  }
  if (!sim_running) return nullptr;
  good_sim_count = good;
  const bool pass = served && good == count;
  ui_set_style_colour(pass ? UI_STYLE_GREEN : UI_STYLE_RED);
  ui_draw_text_line(row, 0, pass ? "Test Pass!" : "Test Fail!");
  ui_push_result_key(pass ? RESULT_KEY_PASS : RESULT_KEY_FAIL);
  ui_clear_rows(4, 1);
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(4, 0, "SIM Testing Result:");
  gr_flip();
  clock_sleep_ms(1000);
  return nullptr;
}

int test_sim_card(void) {
  ui_clear_screen();
  ui_set_title("> Test SIM Card");
  ui_set_style_colour(UI_STYLE_TEXT);
  if (modem_is_lte() && !modem_ready) {
    ui_draw_text_line(2, 0, "SIM is Opening, Please Wait!");
    gr_flip();
    clock_sleep_ms(1000);
    return 0;
  }
  ui_draw_text_line(2, 0, "SIM is Testing...");
  gr_flip();
  // The worker may answer before the wait begins: its key must stay queued.
  ui_clear_key_queue();
  sim_running = true;
  pthread_t worker;
  int err = pthread_create(&worker, nullptr, sim_check_thread, nullptr);
  if (err != 0) {
    log_failure(err, 1, "%s: mmitest sim_check_thread start failed", __func__);
  }
  int ret = ui_handle_button_keep_keys(nullptr, nullptr, nullptr);
  sim_running = false;
  if (err == 0) pthread_join(worker, nullptr);
  set_case_result(CASE_SIM_CARD, ret);
  return ret;
}
