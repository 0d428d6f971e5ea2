// FM test (case 18).
#include "cases/fm_case.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/headset_case.h"
#include "cases/input_devices.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"
#include "vendor/fm_driver.h"

namespace {

// Runs the FM test as a UI-thread handler and one worker. test_fm_start() prepares the screen and
// the shared state, starts fm_start() and blocks on the key queue; the worker waits for the
// headset, powers the radio up, seeks, tunes, reads the signal strength and pushes its verdict as
// a key into that queue. fm_running goes the other way: clearing it ends a headset wait. The row
// variables are not atomic, so the handler sets them before the worker starts and joins the worker
// before returning.
const int kStartPauseMs = 500;
const int kVerdictMs = 1000;

// Written by the handler, read by the worker.
std::atomic<bool> fm_running{false};
// The switch node, -1 while closed.
int headset_fd = -1;
int fm_row = 2;

// Stores the value low byte first, whatever the host's byte order: 875 is 0x036B, so the bytes
// become 0x6B, 0x03 and get_u16() gives 875 again. Bits above the low 16 are dropped.
void put_u16(uint8_t* record, int at, int value) {
  record[at] = (uint8_t)(value & 0xFF);
  record[at + 1] = (uint8_t)((value >> 8) & 0xFF);
}

int get_u16(const uint8_t* record, int at) { return record[at] | record[at + 1] << 8; }

int32_t get_s32(const uint8_t* record) {
  // Each byte is widened to uint32_t before its shift; left as a promoted int, a top byte of 0x80
  // or more would be shifted into the sign bit.
  return (int32_t)((uint32_t)record[0] | (uint32_t)record[1] << 8 | (uint32_t)record[2] << 16 |
                   (uint32_t)record[3] << 24);
}

// Power-up and tune record: band settings and a frequency.
void tune_record(uint8_t* record, int freq) {
  memset(record, 0, FM_RECORD_BYTES);
  // The frequency goes into bytes 4 and 5 here, whereas the seek record keeps it in bytes 6 and 7,
  // so the two layouts cannot be swapped.
  record[1] = 1;
  put_u16(record, 2, 1);
  put_u16(record, 4, freq);
}

// A failure is logged and returned, but fm_start() goes on to close the device either way.
int power_down(const char* fn, int fd) {
  uint8_t record[FM_RECORD_BYTES] = {};
  LOGD("%s: power down [type=%d].\n", fn, 0);
  int ret = kdev_ioctl(fd, FM_IOCTL_POWER_DOWN, record);
  if (ret < 0) log_failure(errno, __LINE__, "%s: fm power down failed!", fn);
  LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, ret);
  return ret;
}

void fail_key(void) { ui_push_result_key(RESULT_KEY_FAIL); }

// Pause between two reads of the switch node while the headset is out.
const int kNodePollMs = 100;

// Replaces the headset message at fm_row: clears every row the last one
// took (fm_text_end is the row after it), then draws.
int fm_text_end = 3;
void show_headset_message(int style, const char* text) {
  // Clearing comes before the draw because it needs the old fm_text_end: a message that took rows
  // 2 and 3 left 4 there, so 4 - 2 = 2 rows are cleared.
  ui_clear_rows(fm_row, fm_text_end - fm_row);
  ui_set_style_colour(style);
  fm_text_end = ui_draw_text_line(fm_row, 0, text);
}

// Reads the switch node's state; a failed read counts as no headset and is
// logged when the read before it did not fail.
int read_switch(const char* fn, bool* failing) {
  int state = 0;
  if (fm_check_headset(2, &state) < 0) {
    if (!*failing) LOGD("%s: read fd failed\n", fn);
    *failing = true;
    return 0;
  }
  *failing = false;
  return state;
}

// Waits for the headset through the switch node. Returns 1 once it is in,
// 0 when the worker is to end (its key pushed), -1 without a node. While
// the headset is out the node is read every kNodePollMs; the screen is
// drawn, shown and logged once when the headset goes out, not per read.
int wait_headset_by_node(const char* fn) {
  // -1 also covers a node still open from before, so each way out below has to close it, or the
  // next run would fall back to the event wait.
  if (fm_check_headset(1, nullptr) != 0) return -1;
  bool failing = false;
  int state = read_switch(fn, &failing);
  bool shown_out = false;
  // Any state but 0 counts as inserted, so 1 and 2 both leave the loop. A failed read gives 0 and
  // the wait goes on.
  while (state == 0 && fm_running) {
    if (!shown_out) {
      LOGD("%s: mmitest headset out, %d IN\n", fn, __LINE__);
      pass_locked = 1;
      show_headset_message(UI_STYLE_RED, "Headset Uninsert!");
      ui_draw_buttons(nullptr, nullptr, "FAIL");
      gr_flip();
      shown_out = true;
    }
    clock_sleep_ms(kNodePollMs);
    state = read_switch(fn, &failing);
  }
  // Tested before the state is used, so a stop wins even if the headset went in during the last
  // sleep.
  if (!fm_running) {
    fm_check_headset(0, nullptr);
    pass_locked = 0;
    ui_draw_buttons("PASS", nullptr, "FAIL");
    fail_key();
    return 0;
  }
  pass_locked = 0;
  ui_draw_buttons("PASS", nullptr, "FAIL");
  // fm_check_headset() has already forgotten the descriptor when it reports a failed close: this
  // run fails, but a later one can open the node again.
  if (fm_check_headset(0, nullptr) < 0) {
    LOGD("%s: mmitest close %s failed! %d IN\n", fn, HEADSET_SWITCH, __LINE__);
    fail_key();
    return 0;
  }
  return 1;
}

// Waits for an insertion event of the configured detect device. Returns 1
// once the headset is in, 0 when the worker is to end.
int wait_headset_by_event(const char* fn) {
  // Reached only after the node wait gave -1, which is why it starts by logging the node's failed
  // open. It waits for an event, not a state, so a headset that is already in has to be pulled out
  // and put back.
  LOGD("%s: mmitest open %s failed! %d IN\n", fn, HEADSET_SWITCH, __LINE__);
  pass_locked = 1;
  ui_draw_buttons(nullptr, nullptr, "FAIL");
  const char* hde = g_case_config.hde_dev_name;
  int fd = -1;
  if (hde[0] != '\0') {
    LOGD("%s: ------------------\n", fn);
    fd = get_sensor_name(hde);
    if (fd < 0) {
      fail_key();
      show_headset_message(UI_STYLE_RED, "vlmrphone-Jack");
      gr_flip();
      clock_sleep_ms(kVerdictMs);
      pass_locked = 0;
      ui_draw_buttons("PASS", nullptr, "FAIL");
      LOGD("%s: mmitest headset check failed\n", fn);
      fail_key();
      return 0;
    }
  } else {
    // With no device configured, fd stays -1 and the prompt is still shown instead of failing at
    // once.
    LOGD("%s: mmitest get headset jack event %s failed\n", fn, hde);
  }
  ui_clear_rows(2, 2);
  show_headset_message(UI_STYLE_RED, "Please Reinsert the Headset!");
  gr_flip();
  bool inserted = false;
  while (fm_running && !inserted) {
    struct input_event ev;
    // The timeout brings the loop back to fm_running, so clearing it ends the wait without an
    // event. The reader gets fd by address and may set it to -1 when the input ends, hence the
    // test before the close below.
    if (read_input_event(fn, &fd, 1, HEADSET_WAIT_MS, &ev) < 0) continue;
    LOGD("%s: type=%d; value=%d; code=%d\n\n", fn, ev.type, ev.value, ev.code);
    // Events of other types or codes become -1, so a key press with value 1 cannot pass for an
    // insertion; a removal gives 0 and the wait goes on.
    int value = ev.type == EV_SW && ev.code == SW_HEADPHONE_INSERT ? ev.value : -1;
    LOGD("%s: ret=%d\n", fn, value);
    LOGD("%s: headset event: tmp= %d\n", fn, value);
    inserted = value == 1;
  }
  pass_locked = 0;
  ui_draw_buttons("PASS", nullptr, "FAIL");
  if (fd >= 0) kdev_close(fd);
  if (!inserted) {
    LOGD("%s: mmitest headset check failed\n", fn);
    fail_key();
    return 0;
  }
  return 1;
}

int close_fm(const char* fn, int fd) {
  int ret = kdev_close(fd);
  if (ret < 0) log_failure(errno, __LINE__, "%s: FM close failed!", fn);
  return ret;
}

// Seeks from 87.5 MHz: the found frequency, or -1.
int seek(int fd, int* freq) {
  uint8_t record[FM_RECORD_BYTES] = {0, 1, 1, 0, 1, 4, 0, 0};
  // The same two bytes carry the start frequency in and the found one out; *freq is left alone
  // when the seek fails.
  put_u16(record, 6, FM_START_FREQ);
  int ret = kdev_ioctl(fd, FM_IOCTL_SEEK, record);
  if (ret >= 0) *freq = get_u16(record, 6);
  return ret;
}

}  // namespace

int fm_check_headset(int command, int* out) {
  const char* fn = __func__;
  switch (command) {
    case 1:
      if (headset_fd >= 0) {
        LOGD("%s: headset device already open !\n", fn);
        return -1;
      }
      headset_fd = kdev_open(HEADSET_SWITCH, O_RDONLY | O_CLOEXEC);
      if (headset_fd < 0) {
        log_failure(errno, __LINE__, "%s: headset device open failed!", fn);
        return -1;
      }
      LOGD("%s: open headset device success, fd =  %d\n", fn, headset_fd);
      return 0;
    case 2:
      if (headset_fd < 0 || out == nullptr) return -1;
      return headset_read_state(headset_fd, out);
    case 0: {
      if (headset_fd < 0) {
        LOGD("%s: headset device already close !\n", fn);
        return -1;
      }
      int ret = kdev_close(headset_fd);
      // Cleared even if the close failed, otherwise command 1 would report the node as already
      // open from then on.
      headset_fd = -1;
      return ret < 0 ? -1 : 0;
    }
    default: LOGD("%s: In error command: %d\n", fn, command); return 0;
  }
}

void* fm_start(void*) {
  // The result leaves as a pushed key, not as the return value. fm_running is not looked at after
  // the headset wait, so a scan once begun runs to its end and the handler's join waits for it.
  const char* fn = __func__;
  LOGD("%s: mmitest freq=%d, fm tamsin test\n", fn, FM_START_FREQ);
  int in = wait_headset_by_node(fn);
  // Only -1 leads to the second wait. On 0 the wait has pushed the fail key itself, so the worker
  // just returns.
  if (in < 0) in = wait_headset_by_event(fn);
  if (in == 0) return nullptr;

  LOGD("%s: mmitest headset in, %d IN\n", fn, __LINE__);
  show_headset_message(UI_STYLE_GREEN, "Headset Inserted!");
  int row = fm_text_end;
  ui_clear_rows(row, 1);
  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(row, 0, "FM Scaning...");
  gr_flip();

  LOGD("%s: COM_open_dev start.\n", fn);
  int fd = kdev_open(FM_DEVICE, O_RDWR | O_CLOEXEC);
  if (fd < 0)
    log_failure(errno, __LINE__, "%s: Open %s failed, %s.", fn, FM_DEVICE, strerror(errno));
  LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, fd < 0 ? -1 : 0);

  uint8_t record[FM_RECORD_BYTES];
  tune_record(record, FM_START_FREQ);
  int ret = kdev_ioctl(fd, FM_IOCTL_POWER_UP, record);
  if (ret < 0) {
    log_failure(errno, __LINE__, "%s: fm power up failed.", fn);
    ret = close_fm(fn, fd);
    LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, ret);
    LOGD("%s: mmitest open %s failed\n", fn, FM_DEVICE);
    fail_key();
    return nullptr;
  }
  LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, ret);

  int freq = 0;
  ret = seek(fd, &freq);
  if (ret < 0) {
    LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, ret);
    // The radio is on: switch it off and let the device go before failing.
    power_down(fn, fd);
    close_fm(fn, fd);
    ui_clear_rows(row, 1);
    gr_flip();
    ui_set_style_colour(UI_STYLE_RED);
    int next = ui_draw_text_line(row, 0, "Seeking Timeout!");
    ui_draw_text_line(next, 0, "FM Testing Failed!");
    gr_flip();
    LOGD("%s: mmitest get rssi failed\n", fn);
    clock_sleep_ms(kVerdictMs);
    fail_key();
    return nullptr;
  }
  LOGD("%s: mmitest new freq write=%d\n", fn, freq);
  LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, ret);

  tune_record(record, freq);
  ret = kdev_ioctl(fd, FM_IOCTL_TUNE, record);
  if (ret < 0) log_failure(errno, __LINE__, "%s: fm tune failed!", fn);
  LOGD("%s: [fd=%d] [freq=%d] [ret=%d].\n", fn, fd, freq, ret);

  // Stays 0 when the reading fails, which lies below the passing range and so fails the test.
  int strength = 0;
  ret = kdev_ioctl(fd, FM_IOCTL_GET_RSSI, record);
  if (ret < 0) {
    log_failure(errno, __LINE__, "%s: FM get rssi faild:%d!", fn, ret);
  } else {
    LOGD("%s: mmitest FM get rssi = %d\n", fn, (int)get_s32(record));
    // The last digit is cut off: 873 gives 87, shown as -87(dBm); 1059 gives 105, which still
    // passes, while 1060 gives 106 and fails.
    strength = get_s32(record) / 10;
  }

  power_down(fn, fd);
  __android_log_print(ANDROID_LOG_INFO, FACTORY_LOG_TAG, "%s: COM_close_dev start.\n", fn);
  ret = kdev_close(fd);
  if (ret < 0) {
    log_failure(errno, __LINE__, "%s: fm closed failed!", fn);
    LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, ret);
    LOGD("%s: mmitest close %s failed\n", fn, FM_DEVICE);
    fail_key();
    return nullptr;
  }
  LOGD("%s: [fd=%d] [ret=%d].\n", fn, fd, ret);

  ui_clear_rows(row, 1);
  gr_flip();
  char text[64];
  ui_set_style_colour(UI_STYLE_GREEN);
  // freq counts tenths of a MHz, so 1017 prints as 101.7MHz.
  snprintf(text, sizeof(text), "%s:%d.%dMHz", "Searching Freq", freq / 10, freq % 10);
  row = ui_draw_text_line(row, 0, text);
  snprintf(text, sizeof(text), "%s:%d(dBm)", "Signal Intensity", -strength);
  row = ui_draw_text_line(row, 0, text);
  // strength is the dBm figure without its minus sign, so a larger number is a weaker signal. The
  // lower bound turns away 0 and negative values.
  bool pass = strength >= 1 && strength <= FM_MAX_STRENGTH;
  ui_set_style_colour(pass ? UI_STYLE_GREEN : UI_STYLE_RED);
  snprintf(text, sizeof(text), pass ? "%s>=-105(dBm)" : "%s<-105(dBm)", "Signal Intensity");
  row = ui_draw_text_line(row, 0, text);
  ui_draw_text_line(row, 0, pass ? "FM Testing Success!" : "FM Testing Failed!");
  gr_flip();
  clock_sleep_ms(kVerdictMs);
  ui_push_result_key(pass ? RESULT_KEY_PASS : RESULT_KEY_FAIL);
  return nullptr;
}

int test_fm_start(void) {
  fm_row = 2;
  fm_text_end = fm_row + 1;
  ui_clear_screen();
  ui_set_title("> Test FM");
  gr_flip();

  // A fast failure may push its key before the wait: keep it.
  ui_clear_key_queue();
  // Set before the worker exists; set later, the worker could read false in its headset wait and
  // push a fail key.
  fm_running = true;
  pass_locked = 1;
  pthread_t worker;
  int err = pthread_create(&worker, nullptr, fm_start, nullptr);
  // pthread_create() returns its error number instead of setting errno, so err is what gets
  // logged.
  if (err != 0) log_failure(err, __LINE__, "%s: fm_start start failed", __func__);
  clock_sleep_ms(kStartPauseMs);
  int result = ui_handle_button_keep_keys("PASS", nullptr, "FAIL");
  // Cleared before the join, or a worker still waiting for a headset would hold the join until one
  // went in. The join keeps the worker from drawing over the screen that follows.
  fm_running = false;
  if (err == 0) pthread_join(worker, nullptr);
  set_case_result(CASE_FM, result);
  return result;
}
