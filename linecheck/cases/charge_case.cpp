// Charge test (case 16): a worker reads the power supply nodes, shows the
// voltages and judges the charging current, from the battery's current node
// or, with an external charger chip, from the fuel gauge while charging is
// switched off and on.
#include "cases/charge_case.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/node_text.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"

namespace {

const int kNodeBytes = 16;      // most power supply nodes
const int kLongNodeBytes = 32;  // current text and health
const int kReadings = 50;       // current readings per judgement
const int kMiddleFirst = 10;    // the 30 middle readings: 11th to 40th
const int kMiddleCount = 30;
const int kPassCurrentMa = 200;
const int kGaugePassMa = -40;
const int kGaugeDiffMa = 300;
const float kFullVolts = 4.15f;

// Written by the handler, read by the worker.
std::atomic<bool> charge_running{false};

// Reads a decimal node of `bytes` bytes into *value. A node that cannot be
// read, or whose text is not a number, leaves 0 there and returns -1.
int read_number(const char* path, int bytes, int* value) {
  if (node_read_int(path, (size_t)bytes, value) == 0) return 0;
  *value = 0;
  return -1;
}

float read_volts(const char* fn, const char* path) {
  int mv = 0;
  if (read_number(path, kNodeBytes, &mv) < 0) return 0;
  float volts = (float)mv / 1000;
  LOGD("%s: %s voltage=%d, vol=%f\n", fn, path, mv, volts);
  return volts;
}

int read_online(const char* fn, const char* path, const char* what) {
  int online = 0;
  if (read_number(path, kNodeBytes, &online) < 0) return 0;
  LOGD("%s: %s %s=%d\n", fn, path, what, online);
  return online;
}

// The fuel gauge's current into *ma (negative while discharging). Returns
// 0, or -1 (logged) when the gauge gave no number.
int fgu_current(int* ma) {
  if (read_number(CHARGE_FGU_CURRENT, kNodeBytes, ma) < 0) {
    log_failure(errno, __LINE__, "%s: mmitest read %s gave no current", "battery_current",
                CHARGE_FGU_CURRENT);
    return -1;
  }
  LOGD("%s: mmitest %s batcur=%d\n", "battery_current", CHARGE_FGU_CURRENT, *ma);
  return 0;
}

void write_stop_charge(const char* fn, const char* value) {
  int fd = kdev_open(CHARGE_STOP, O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    log_failure(errno, __LINE__, "%s: mmitest open %s failed!", fn, CHARGE_STOP);
    return;
  }
  // The digit and its terminating zero, as the driver expects.
  if (kdev_write(fd, value, 2) != 2) {
    log_failure(errno, __LINE__, "%s: mmitest write %s failed!", fn, CHARGE_STOP);
  }
  kdev_close(fd);
}

bool charger_online(void) { return charge_get_usbin() == 1 || charge_get_acin() == 1; }

// Waits for a charger, or a battery that reports good health, before the
// readings start (logged as battery_online).
void wait_for_charger(void) {
  const char* fn = "battery_online";
  for (;;) {
    char health[kLongNodeBytes + 1];
    int n = node_read_text(CHARGE_HEALTH, health, sizeof(health));
    if (n == NODE_OPEN_FAILED) {
      LOGD("%s: mmitest open %s failed!\n", fn, CHARGE_HEALTH);
    } else if (n == NODE_READ_FAILED) {
      log_failure(errno, __LINE__, "%s: mmitest read %s failed!", fn, CHARGE_HEALTH);
    } else {
      LOGD("%s: mmitest read %s success online = %s\n", fn, CHARGE_HEALTH, health);
    }
    if (strncmp(health, "Good", 4) == 0 || !charge_running) return;
    if (charger_online()) {
      enable_charge();
      pass_locked = 0;
      ui_draw_buttons("PASS", nullptr, "FAIL");
      return;
    }
    ui_set_style_colour(UI_STYLE_RED);
    ui_draw_text_line(2, 0, "Not in Charging!");
    gr_flip();
    clock_sleep_ms(100);
    ui_clear_rows(2, 1);
    pass_locked = 1;
    ui_draw_buttons(nullptr, nullptr, "FAIL");
  }
}

// Ends the test with a verdict key; charging is left off.
void verdict(bool pass, int row) {
  ui_set_style_colour(pass ? UI_STYLE_GREEN : UI_STYLE_RED);
  ui_draw_text_line(row, 0, pass ? "Test Pass!" : "Test Fail!");
  gr_flip();
  clock_sleep_ms(1000);
  ui_push_result_key(pass ? RESULT_KEY_PASS : RESULT_KEY_FAIL);
  disable_charge();
}

// Shows `ma` on the current line at `row` in place of the earlier reading.
void redraw_current(int row, int ma) {
  char text[64];
  ui_clear_rows(row, 1);
  snprintf(text, sizeof(text), "%s%d %s", "Battery Charging Current:", ma, "mA");
  ui_draw_text_line(row, 0, text);
  gr_flip();
}

// External charger chip: judge the fuel gauge's current, then, when it is
// low, how it changes with charging switched off and on again. A gauge that
// gives no number fails the check: nothing was measured.
void judge_gauge(int row) {
  clock_sleep_ms(2000);
  int i1 = 0;
  if (fgu_current(&i1) < 0) {
    verdict(false, row);
    return;
  }
  char text[64];
  ui_set_style_colour(UI_STYLE_GREEN);
  snprintf(text, sizeof(text), "%s%d %s", "Battery Charging Current:", i1, "mA");
  const int current_row = row;
  row = ui_draw_text_line(row, 0, text);
  if (i1 >= kGaugePassMa) {
    verdict(true, row);
    return;
  }
  gr_flip();
  disable_charge();
  clock_sleep_ms(2000);
  int i2 = 0;
  if (fgu_current(&i2) < 0) {
    verdict(false, row);
    return;
  }
  redraw_current(current_row, i2);
  enable_charge();
  clock_sleep_ms(2000);
  int i3 = 0;
  if (fgu_current(&i3) < 0) {
    verdict(false, row);
    return;
  }
  redraw_current(current_row, i3);
  disable_charge();
  // In 64 bits: the differences of two extreme readings do not fit an int.
  const long long d1 = (long long)i1 - i2, d2 = (long long)i3 - i2;
  LOGD("%s: mmitest cur_diff1=%lld,cur_diff2=%lld\n", "charge_thread", d1, d2);
  verdict(i3 > kGaugePassMa || (d1 > kGaugeDiffMa && d2 > kGaugeDiffMa), row);
}

}  // namespace

float charge_get_batvol(void) {
  LOGD("%s: NATIVE MMI %s, %d IN\n", __func__, CHARGE_BATTERY_VOLTAGE, __LINE__);
  return read_volts(__func__, CHARGE_BATTERY_VOLTAGE);
}

float charge_get_chrvol(void) { return read_volts(__func__, CHARGE_CHARGER_VOLTAGE); }

void charge_get_chrcur(char* buf, size_t size) {
  if (size == 0) return;
  size_t limit = size < (size_t)kLongNodeBytes + 1 ? size : (size_t)kLongNodeBytes + 1;
  if (node_read_text(CHARGE_CURRENT, buf, limit) > 0) {
    LOGD("%s: %s current=%s\n", __func__, CHARGE_CURRENT, buf);
  }
}

int charge_get_usbin(void) { return read_online(__func__, CHARGE_USB_ONLINE, "usbin"); }

int charge_get_acin(void) { return read_online(__func__, CHARGE_AC_ONLINE, "acin"); }

int battery_current(void) {
  int ma = 0;
  if (read_number(CHARGE_CURRENT, kLongNodeBytes, &ma) < 0) return 0;
  LOGD("%s: mmitest %s batcur=%d\n", __func__, CHARGE_CURRENT, ma);
  return ma;
}

int charge_middle_mean(int* readings, int count, long long* sum) {
  std::sort(readings, readings + count);
  long long total = 0;
  for (int i = kMiddleFirst; i < kMiddleFirst + kMiddleCount && i < count; i++) {
    total += readings[i];
  }
  *sum = total;
  return (int)(total / kMiddleCount);
}

void enable_charge(void) { write_stop_charge(__func__, "0"); }

void disable_charge(void) { write_stop_charge(__func__, "1"); }

void* charge_thread(void*) {
  LOGD("%s: Native MMI Test: %s, %d IN\n\n", __func__, "start", __LINE__);
  wait_for_charger();
  clock_sleep_ms(100);
  if (!charge_running) return nullptr;

  bool external = false;
  while (charge_running) {
    char text[64];
    float volts = charge_get_batvol();
    ui_clear_rows(2, 5);
    ui_set_style_colour(UI_STYLE_TEXT);
    snprintf(text, sizeof(text), "%s%.2f %s", "The Voltage of the Battery", volts, "V");
    int row = ui_draw_text_line(2, 0, text);

    bool usb = charge_get_usbin() == 1;
    bool ac = charge_get_acin() == 1;
    if (usb || ac) {
      pass_locked = 0;
      ui_draw_buttons("PASS", nullptr, "FAIL");
      enable_charge();
    } else {
      pass_locked = 1;
      ui_draw_buttons(nullptr, nullptr, "FAIL");
    }

    char current[kLongNodeBytes + 1] = "";
    charge_get_chrcur(current, sizeof(current));
    LOGD("%s: mmitest extic_charge=%s\n", __func__, current);
    int charge_ma = 0;
    if (strstr(current, "ext charge ic") != nullptr) {
      external = true;
    } else if (strstr(current, "discharging") != nullptr) {
      ui_set_style_colour(UI_STYLE_RED);
      ui_draw_text_line(row, 0, "Not in Charging!");
      gr_flip();
      continue;
    }
    if (!external) {
      int readings[kReadings];
      for (int& r : readings) {
        r = battery_current();
        clock_sleep_us(10);
      }
      long long sum = 0;
      charge_ma = charge_middle_mean(readings, kReadings, &sum);
      LOGD("%s: mmitest current after=%lld, charge current=%d\n", __func__, sum, charge_ma);
    }

    if (pass_locked) {
      ui_set_style_colour(UI_STYLE_RED);
      ui_draw_text_line(row, 0, "Not in Charging!");
      gr_flip();
      continue;
    }

    ui_set_style_colour(UI_STYLE_GREEN);
    row = ui_draw_text_line(row, 0, "In Charging...");
    gr_flip();
    ui_set_style_colour(UI_STYLE_TEXT);
    snprintf(text, sizeof(text), "%s%s", "Charging Type:", usb ? "USB" : "AC");
    row = ui_draw_text_line(row, 0, text);
    snprintf(text, sizeof(text), "%s%.2f %s", "Charging Voltage:", charge_get_chrvol(), "V");
    row = ui_draw_text_line(row, 0, text);
    gr_flip();

    if (external) {
      judge_gauge(row);
      return nullptr;
    }
    snprintf(text, sizeof(text), "%s%d%s", "Charging Current:", charge_ma, "mA");
    row = ui_draw_text_line(row, 0, text);
    disable_charge();
    if (charge_ma >= kPassCurrentMa) {
      ui_push_result_key(RESULT_KEY_PASS);
      ui_set_style_colour(UI_STYLE_GREEN);
      ui_draw_text_line(row, 0, "Test Pass!");
      gr_flip();
      clock_sleep_ms(1000);
      return nullptr;
    }
    ui_set_style_colour(UI_STYLE_RED);
    if (volts >= kFullVolts) row = ui_draw_text_line(row, 0, "Battery is Full!");
    ui_draw_text_line(row, 0, "Test Fail!");
    gr_flip();
    clock_sleep_ms(1000);
    ui_push_result_key(RESULT_KEY_FAIL);
    return nullptr;
  }
  return nullptr;
}

int test_charge_start(void) {
  ui_clear_screen();
  ui_set_title("> Test Charge");
  gr_flip();
  LOGD("%s: start\n", __func__);

  // The worker may judge before the wait below begins: its key must stay.
  ui_clear_key_queue();
  pass_locked = 1;
  charge_running = true;
  pthread_t worker;
  int err = pthread_create(&worker, nullptr, charge_thread, nullptr);
  if (err != 0) {
    log_failure(err, __LINE__, "%s: charge_thread start failed", __func__);
  }
  clock_sleep_ms(10);
  int ret = ui_handle_button_keep_keys("PASS", nullptr, "FAIL");
  charge_running = false;
  if (err == 0) pthread_join(worker, nullptr);
  set_case_result(CASE_CHARGE, ret);
  pass_locked = 0;
  return ret;
}
