// OTG test (case 25): a worker detects the port's kind, waits for a cable
// and, in host mode, for a USB disk, and keeps the screen up to date until
// the operator's verdict.
#include "cases/otg_case.h"

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

namespace {

const int kCableSeconds = 30;
const int kDiskSeconds = 10;
const int kFirstRow = 3;

// Written by the handler and the worker, read by both.
std::atomic<bool> otg_running{false};
std::atomic<int> otg_kind_found{OTG_NONE};
// The current text row of the worker's screen.
int otg_row = kFirstRow;

enum cable_state { CABLE_HOST, CABLE_DEVICE, CABLE_NONE, CABLE_UNKNOWN };

cable_state typeA_state(void) {
  char status[5];
  node_read_text(OTG_TYPEA_STATUS, status, sizeof(status));
  if (strstr(status, "high") != nullptr) return CABLE_NONE;
  if (strstr(status, "low") == nullptr) return CABLE_UNKNOWN;
  char mode[13];
  node_read_text(OTG_TYPEA_MODE, mode, sizeof(mode));
  if (strstr(mode, "Mode = 0x1") != nullptr) {
    LOGD("%s: mmitest %s  Mode = 0x1\n", "check_typeA_otg_status", OTG_TYPEA_MODE);
    return CABLE_HOST;
  }
  if (strstr(mode, "Mode = 0x0") != nullptr) return CABLE_DEVICE;
  return CABLE_UNKNOWN;
}

cable_state usb3_state(void) {
  char status[5];
  node_read_text(OTG_USB3_STATUS, status, sizeof(status));
  char state[13];
  node_read_text(OTG_USB3_STATE, state, sizeof(state));
  if (strstr(status, "low") != nullptr) return CABLE_HOST;
  if (strstr(status, "high") != nullptr) {
    return strstr(state, "CONFIGURED") != nullptr ? CABLE_DEVICE : CABLE_NONE;
  }
  return CABLE_UNKNOWN;
}

cable_state typeC_state(void) {
  char role[11];
  if (node_read_text(OTG_TYPEC_STATUS, role, sizeof(role)) == NODE_OPEN_FAILED) {
    log_failure(errno, __LINE__, "%s: open OTG_TPYEC_STATUS_PATH failed", "check_typeC_otg_status");
  }
  if (strstr(role, "none") != nullptr) return CABLE_NONE;
  if (strstr(role, "device") != nullptr) return CABLE_DEVICE;
  if (strstr(role, "host") != nullptr) return CABLE_HOST;
  return CABLE_UNKNOWN;
}

// The 30-second countdown for a cable, the same for every kind.
// TypeA logs its host mode with the mode it read, and not its device mode.
int wait_for_cable(const char* fn, cable_state (*state)(void), bool type_a) {
  int countdown = kCableSeconds;
  for (;;) {
    otg_row = kFirstRow;
    cable_state s = state();
    if (s == CABLE_HOST) {
      if (!type_a) LOGD("%s: insert as host\n", fn);
      return OTG_HOST;
    }
    if (s == CABLE_DEVICE) {
      if (!type_a) LOGD("%s: insert as device\n", fn);
      return OTG_DEVICE;
    }
    if (s == CABLE_NONE) {
      ui_clear_rows(otg_row, 4);
      ui_set_style_colour(UI_STYLE_RED);
      if (countdown < 2) {
        ui_draw_text_line(otg_row, 0, "Does Not Test the Udisk!");
        gr_flip();
        clock_sleep_ms(1000);
        ui_push_result_key(RESULT_KEY_FAIL);
        otg_running = false;
        return OTG_GAVE_UP;
      }
      otg_row = ui_draw_text_line(otg_row, 0, "OTG Uninsert!");
      char text[64];
      snprintf(text, sizeof(text), "%s, %ds", "Please Insert OTG in 30s!", countdown);
      otg_row = ui_draw_text_line(otg_row, 0, text);
      gr_flip();
      clock_sleep_ms(1000);
      pass_locked = 1;
      ui_draw_buttons(nullptr, nullptr, "FAIL");
      countdown--;
    }
    if (!otg_running) return OTG_STOPPED;
  }
}

int wait_for_cable_of(int kind) {
  switch (kind) {
    case OTG_TYPE_A: return check_typeA_otg_status();
    case OTG_TYPE_C: return check_typeC_otg_status();
    default: return check_usb3_otg_status();
  }
}

// Whether the node exists and holds `text` (its first byte, for typeA).
bool enabled(const char* path, const char* text, bool first_byte) {
  char buf[65];
  node_read_text(path, buf, sizeof(buf));
  return first_byte ? buf[0] == text[0] : strstr(buf, text) != nullptr;
}

}  // namespace

int check_typeA_otg_status(void) { return wait_for_cable(__func__, typeA_state, true); }

int check_typeC_otg_status(void) { return wait_for_cable(__func__, typeC_state, false); }

int check_usb3_otg_status(void) { return wait_for_cable(__func__, usb3_state, false); }

int is_support_otg(void) {
  int kind = OTG_NONE;
  if (node_exists(OTG_TYPEA_SUPPORT)) {
    if (enabled(OTG_TYPEA_SUPPORT, "1", true)) {
      LOGD("%s: support type_A OTG\n", __func__);
      kind = OTG_TYPE_A;
    }
  } else if (node_exists(OTG_USB3_ENABLE)) {
    if (enabled(OTG_USB3_ENABLE, "enable", false)) {
      LOGD("%s: support USB3 OTG\n", __func__);
      kind = OTG_USB3;
    }
  } else if (node_exists(OTG_TYPEC_ENABLE)) {
    if (enabled(OTG_TYPEC_ENABLE, "enable", false)) {
      LOGD("%s: support type_C OTG\n", __func__);
      kind = OTG_TYPE_C;
    }
  }
  otg_kind_found = kind;
  return kind;
}

void get_udisk_size(void) {
  int countdown = kDiskSeconds;
  char text[64];
  for (;;) {
    ui_clear_rows(otg_row, 2);
    if (node_exists(OTG_UDISK)) {
      ui_set_style_colour(UI_STYLE_GREEN);
      otg_row = ui_draw_text_line(otg_row, 0, "OTG Udisk Test Ok!");
      char size[65];
      int n = node_read_text(OTG_UDISK_SIZE, size, sizeof(size));
      uint64_t sectors = 0;
      if (n <= 0 || node_parse_u64(size, 10, &sectors) < 0) sectors = 0;
      LOGD("%s: %s /sys/block/sda/size value = %llu, read_len = %d \n\n", __func__, "mmitest",
           (unsigned long long)sectors, n);
      snprintf(text, sizeof(text), "%s %lld MB", "OTG Capacity:", (long long)(sectors >> 11));
      otg_row = ui_draw_text_line(otg_row, 0, text);
      gr_flip();
      pass_locked = 0;
      ui_draw_buttons("PASS", nullptr, "FAIL");
      return;
    }
    int kind = otg_kind_found;
    if ((kind == OTG_TYPE_A || kind == OTG_TYPE_C) && wait_for_cable_of(kind) == OTG_GAVE_UP) {
      return;
    }
    ui_set_style_colour(UI_STYLE_RED);
    if (countdown < 2) {
      ui_draw_text_line(otg_row, 0, "Does Not Test the Udisk!");
      gr_flip();
      ui_push_result_key(RESULT_KEY_FAIL);
      otg_running = false;
    } else {
      snprintf(text, sizeof(text), "%s, %ds", "OTG Udisk Scaning...", countdown);
      ui_draw_text_line(otg_row, 0, text);
      gr_flip();
      clock_sleep_ms(1000);
      countdown--;
    }
    pass_locked = 1;
    ui_draw_buttons(nullptr, nullptr, "FAIL");
    if (!otg_running) return;
  }
}

void* otg_thread(void*) {
  while (otg_running) {
    otg_row = kFirstRow;
    int kind = is_support_otg();
    if (kind == OTG_NONE) {
      ui_set_style_colour(UI_STYLE_RED);
      ui_draw_text_line(otg_row, 0, "Does Not Support OTG!");
      gr_flip();
      clock_sleep_ms(500);
      pass_locked = 1;
      ui_draw_buttons(nullptr, nullptr, "FAIL");
      // Back: the case ends without a verdict.
      ui_push_result_key(RESULT_KEY_BACK);
      return nullptr;
    }
    int result = wait_for_cable_of(kind);
    if (result > 0) {
      otg_row = kFirstRow;
      ui_clear_rows(otg_row, 2);
      ui_set_style_colour(UI_STYLE_GREEN);
      otg_row = ui_draw_text_line(otg_row, 0, "OTG Inserted!");
      if (result == OTG_DEVICE) {
        otg_row = ui_draw_text_line(otg_row, 0, "OTG Device!");
        if (kind != OTG_TYPE_A) clock_sleep_ms(1000);
      } else {
        otg_row = ui_draw_text_line(otg_row, 0, "OTG Host!");
        get_udisk_size();
      }
      gr_flip();
    }
  }
  return nullptr;
}

int test_otg_start(void) {
  ui_clear_screen();
  ui_set_title("> Test OTG");
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(2, 0, "OTG Testing Start:");
  gr_flip();

  // The worker may push its key before the wait below begins: it must stay.
  ui_clear_key_queue();
  pass_locked = 1;
  otg_running = true;
  pthread_t worker;
  int err = pthread_create(&worker, nullptr, otg_thread, nullptr);
  if (err != 0) {
    log_failure(err, __LINE__, "%s: otg_thread start failed", __func__);
  }
  clock_sleep_ms(10);
  int ret = ui_handle_button_keep_keys("PASS", nullptr, "FAIL");
  otg_running = false;
  if (err == 0) pthread_join(worker, nullptr);
  set_case_result(CASE_OTG, ret);
  pass_locked = 0;
  return ret;
}
