// Headset test (case 13): insertion, the headset's microphone and its key,
// with the headset microphone looped to the speaker. A worker follows the
// headset beside the operator's key wait and keeps PASS hidden while no
// headset is in; three key changes (press, release, press) end it.
#include "cases/headset_case.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/audio_cases.h"
#include "cases/audio_pipe.h"
#include "cases/case_handlers.h"
#include "cases/input_devices.h"
#include "cases/node_text.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"

std::atomic<int> headset_status{-1};
std::atomic<int> headset_mic_status{-1};
std::atomic<int> headset_key{-1};
std::atomic<bool> headset_running{false};

namespace {

const int kNodeIdleMs = 200;
const int kMissingDeviceMs = 1000;
const int kFirstRow = 2;
const char kKeyLabel[] = "Key State on Headset:";

// Key codes of the headset button.
bool headset_button(int code, bool node_variant) {
  if (code == KEY_MEDIA || code == KEY_END) return true;  // 226, 107
  return !node_variant && (code == KEY_VOLUMEDOWN || code == KEY_VOLUMEUP);
}

void send_audio(const char* fn, const char* cmd) {
  LOGD("%s: write:%s\n", fn, cmd);
  SendAudioTestCmd(reinterpret_cast<const unsigned char*>(cmd), (int)strlen(cmd));
}

// The key-state row: its label and "Pressed!" or "Release!".
void draw_key_state(int row, int state) {
  ui_clear_rows(row, 1);
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(row, 0, kKeyLabel);
  ui_draw_text_line(row, (int)strlen(kKeyLabel), state == 1 ? "Pressed!" : "Release!");
}

// Rows from kFirstRow to the last one drawn.
struct rows {
  int last = kFirstRow;
  int key_row = kFirstRow + 1;
  int draw(int row, const char* text) {
    int next = ui_draw_text_line(row, 0, text);
    if (next - 1 > last) last = next - 1;
    return next;
  }
  void clear() { ui_clear_rows(kFirstRow, last - kFirstRow + 1); }
};

// A headset device that cannot be opened: its name in red and the fail key.
void missing_device(const char* name) {
  ui_push_result_key(RESULT_KEY_FAIL);
  ui_set_style_colour(UI_STYLE_RED);
  ui_draw_text_line(kFirstRow, 0, name);
  gr_flip();
  clock_sleep_ms(kMissingDeviceMs);
}

// "Headset Inserted!", the microphone line and the loop prompt; with
// show_key the key-state row below them. Returns the key-state row.
int draw_inserted(rows* r, bool mic, bool red_no_mic, bool show_key) {
  ui_set_style_colour(UI_STYLE_TEXT);
  int row = r->draw(kFirstRow, "Headset Inserted!");
  if (!mic && red_no_mic) ui_set_style_colour(UI_STYLE_RED);
  row = r->draw(row, mic ? "Mic on Headset" : "No Mic on Headset");
  ui_set_style_colour(UI_STYLE_TEXT);
  row = r->draw(row, "Please Test the HD&Speaker Loop...");
  if (show_key) {
    draw_key_state(row, 0);
    if (row > r->last) r->last = row;
  }
  return row;
}

}  // namespace

int headset_read_state(int fd, int* state) {
  char buf[HEADSET_STATE_BYTES + 1];
  if (lseek(fd, 0, SEEK_SET) < 0) return -1;
  ssize_t n = kdev_read(fd, buf, HEADSET_STATE_BYTES);
  if (n <= 0) return -1;
  buf[n] = '\0';
  *state = atoi(buf);
  return 0;
}

void* check_headset_by_node(void*) {
  const char* fn = __func__;
  int last = -1;
  int key_state = -1;
  int changes = 0;
  rows r;
  int keys = -1;  // the reader closes it (-1) when its input ends
  int node = kdev_open(HEADSET_SWITCH, O_RDONLY | O_CLOEXEC);
  if (node < 0) {
    log_failure(errno, __LINE__, "%s: open %s fail", fn, HEADSET_SWITCH);
  } else if ((keys = get_sensor_name(HEADSET_KEY_DEVICE)) < 0) {
    LOGD("%s: open %s fail\n", fn, HEADSET_KEY_DEVICE);
    missing_device(HEADSET_KEY_DEVICE);
  }
  // Without both the worker ends at once; a key device that ends later only
  // leaves the test to the operator.
  const bool opened = node >= 0 && keys >= 0;

  while (opened && headset_running && changes < HEADSET_KEY_CHANGES) {
    int state = last;
    if (headset_read_state(node, &state) < 0) {
      log_failure(errno, __LINE__, "%s: read fd fail error", fn);
      state = last;
    }
    LOGD("%s: %d-%d\n", fn, state, last);
    if (state != last) {
      r.clear();
      ui_set_style_colour(UI_STYLE_TEXT);
      last = state;
      if (state == 1 || state == 2) {
        pass_locked = 0;
        r.key_row = draw_inserted(&r, state == 1, false, true);
        ui_draw_buttons("PASS", nullptr, "FAIL");
        gr_flip();
        at_cmd_audio_loop(1, state == 1 ? 2 : 4, 8, 2, 3, 0);
        at_cmd_change_outindevice(4, state == 1 ? 4 : 1);
        gr_flip();
      } else if (state == 0) {
        pass_locked = 1;
        ui_set_style_colour(UI_STYLE_RED);
        r.draw(kFirstRow, "Headset Uninsert!");
        ui_draw_buttons(nullptr, nullptr, "FAIL");
        gr_flip();
        at_cmd_audio_loop(0, 0, 0, 0, 0, 0);
        gr_flip();
      } else {
        gr_flip();
      }
    }
    if (state < 1) {
      key_state = -1;
      clock_sleep_ms(kNodeIdleMs);
      continue;
    }
    struct input_event ev;
    if (read_input_event(fn, &keys, 1, HEADSET_WAIT_MS, &ev) < 0) continue;
    LOGD("%s: type=%d; value=%d; code=%d\n\n", fn, ev.type, ev.value, ev.code);
    int value = ev.type == EV_KEY && headset_button(ev.code, true) ? ev.value : -1;
    LOGD("%s: ret=%d\n", fn, value);
    if ((value == 0 || value == 1) && value != key_state) {
      key_state = value;
      draw_key_state(r.key_row, value);
      changes++;
      gr_flip();
    }
  }

  at_cmd_audio_loop(0, last == 2 ? 4 : 2, 8, 2, 3, 0);
  if (node >= 0) kdev_close(node);
  if (keys >= 0) kdev_close(keys);
  ui_push_result_key(RESULT_KEY_PASS);
  return nullptr;
}

// Opens a configured headset device; -1 when it is not configured or not
// found (a missing one is shown in red and fails the test).
static int open_configured(const char* fn, const char* name, const char* mark, const char* shown,
                           const char* what) {
  if (name[0] == '\0') {
    LOGD("%s: mmitest get headset %s event %s failed\n", fn, what, name);
    return -1;
  }
  LOGD("%s: %s\n", fn, mark);
  int fd = get_sensor_name(name);
  if (fd < 0) missing_device(shown);
  return fd;
}

void* check_headset_by_event(void*) {
  const char* fn = __func__;
  const char* hdk = g_case_config.hdk_dev_name;
  const char* hde = g_case_config.hde_dev_name;
  LOGD("%s: mmitest HEK_DEV_NAME = %s; HED_DEV_NAME = %s\n", fn, hdk, hde);
  int key_fd = open_configured(fn, hdk, "++++++++++++++++", HEADSET_KEY_DEVICE, "keyboard");
  int detect_fd = open_configured(fn, hde, "------------------", "vlmrphone-Jack", "jack");

  rows r;
  r.clear();
  ui_set_style_colour(UI_STYLE_RED);
  r.draw(kFirstRow, "Please Reinsert the Headset!");
  gr_flip();

  int fds[2] = {detect_fd, key_fd};  // the detect device first; -1 once ended
  int switch_event = -1;
  int key_event = -1;
  int changes = 0;
  while (headset_running && changes < HEADSET_KEY_CHANGES) {
    struct input_event ev;
    if (read_input_event(fn, fds, 2, HEADSET_WAIT_MS, &ev) < 0) continue;
    LOGD("%s: type=%d; value=%d; code=%d\n\n", fn, ev.type, ev.value, ev.code);
    if (ev.type == EV_KEY) {
      key_event = 1;
      if (headset_button(ev.code, false)) headset_key = ev.value;
    } else if (ev.type == EV_SW) {
      switch_event = 1;
      if (ev.code == SW_HEADPHONE_INSERT) headset_status = ev.value;
      if (ev.code == SW_MICROPHONE_INSERT) headset_mic_status = ev.value;
    }
    LOGD(
        "%s: headset event: tmp= %d, headset_status_event= %d, headset_status= %d, "
        "headset_mic_status= %d, headset_key_event= %d, headset_key= %d\n",
        fn, (int)sizeof(ev), switch_event, headset_status.load(), headset_mic_status.load(),
        key_event, headset_key.load());
    if (ev.type == EV_KEY || ev.type == EV_SW) continue;

    // The end of a batch.
    if (switch_event == 1) {
      r.clear();
      ui_set_style_colour(UI_STYLE_TEXT);
      if (headset_status == 1) {
        pass_locked = 0;
        ui_draw_buttons("PASS", nullptr, "FAIL");
        bool mic = headset_mic_status == 1;
        r.key_row = draw_inserted(&r, mic, true, mic);
        char cmd[128];
        snprintf(cmd, sizeof(cmd),
                 mic ? "test_out_stream_route=%d;test_in_stream_route=0x80000010;dsploop_type=1;"
                       "dsp_loop=1;"
                     : "test_out_stream_route=%d;test_in_stream_route=0x80000004;dsploop_type=1;"
                       "dsp_loop=1;",
                 mic ? 4 : 8);
        send_audio(fn, cmd);
        gr_flip();
      } else if (headset_status == 0) {
        pass_locked = 1;
        ui_draw_buttons(nullptr, nullptr, "FAIL");
        ui_set_style_colour(UI_STYLE_RED);
        r.draw(kFirstRow, "Headset Uninsert!");
        gr_flip();
        send_audio(fn, "dsp_loop=0");
      } else {
        r.draw(kFirstRow, "Please Reinsert the Headset!");
        gr_flip();
      }
      switch_event = -1;
      headset_status = -1;
      headset_mic_status = -1;
    }
    if (key_event == 1) {
      int key = headset_key;
      if (key == 1 || key == 0) {
        draw_key_state(r.key_row, key);
        changes++;
      }
      gr_flip();
      key_event = -1;
      headset_key = -1;
    }
  }

  send_audio(fn, "dsp_loop=0;");
  if (fds[1] >= 0) kdev_close(fds[1]);
  if (fds[0] >= 0) kdev_close(fds[0]);
  ui_push_result_key(RESULT_KEY_PASS);
  return nullptr;
}

int test_headset_start(void) {
  ui_clear_screen();
  ui_set_title("> Test Headset");
  gr_flip();

  // The worker may push a key before the wait begins (a missing device):
  // empty the queue now and keep what it pushes. PASS stays hidden from
  // the start, so a headset already in can clear it.
  ui_clear_key_queue();
  pass_locked = 1;
  headset_running = true;
  void* (*worker)(void*) =
      node_exists(HEADSET_SWITCH) ? check_headset_by_node : check_headset_by_event;
  pthread_t thread;
  int err = pthread_create(&thread, nullptr, worker, nullptr);
  if (err != 0) log_failure(err, __LINE__, "%s: headset worker start failed", __func__);
  int result = ui_handle_button_keep_keys("PASS", nullptr, "FAIL");
  headset_running = false;
  if (err == 0) pthread_join(thread, nullptr);
  set_case_result(CASE_HEADSET, result);
  pass_locked = 0;
  return result;
}
