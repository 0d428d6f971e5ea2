// Light and proximity test (case 35): a reader thread watches the proximity
// and light input devices until the proximity reported twice and the light
// value changed twice (without a light device configured, light passes by
// itself); its pass ends the operator's key wait.
//
// Threads: the handler runs on the UI thread, clears the running flag after
// its key wait and joins the reader. The shared values are atomics; the rows
// are set before the reader starts.
#include <pthread.h>
#include <stdio.h>

#include <atomic>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/input_devices.h"
#include "cases/sensor_cases.h"
#include "cases/sensor_hal.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"

namespace {

std::atomic<int> lp_running{0};
std::atomic<int> lp_proximity{1};
std::atomic<int> lp_proximity_events{0};
std::atomic<int> lp_lux{0};
std::atomic<int> lp_light_passed{0};
int lp_status_row = 0;
int lp_row = 0;

void lsensor_show(void) {
  ui_clear_rows(lp_status_row, 2);
  ui_set_style_colour(lp_proximity_events < 2 ? UI_STYLE_RED : UI_STYLE_GREEN);
  ui_draw_text_line(lp_status_row, 0,
                    lp_proximity != 0 ? "Proximity Sensor Far" : "Proximity Sensor Near");
  if (g_case_config.lux_dev_name[0] != '\0') {
    char text[64];
    snprintf(text, sizeof(text), "%s %d", "Light Sensor Lux: ", lp_lux.load());
    ui_set_style_colour(lp_light_passed ? UI_STYLE_GREEN : UI_STYLE_RED);
    ui_draw_text_line(lp_status_row + 1, 0, text);
  }
  gr_flip();
}

int open_input(const char* name, const char* missing_log) {
  if (name[0] == '\0') {
    LOGD(missing_log, __func__, name);
    return -1;
  }
  int fd = get_sensor_name(name);
  if (fd < 0) {
    ui_set_style_colour(UI_STYLE_RED);
    lp_row = ui_draw_text_line(lp_row, 0, "Open Sensor Failed!!");
    gr_flip();
  }
  return fd;
}

void* lsensor_thread(void*) {
  lp_row = lp_status_row + 2;
  int fds[2];
  fds[0] = open_input(g_case_config.pxy_dev_name, "%s: mmitest get pxy sensor %s failed\n");
  fds[1] = open_input(g_case_config.lux_dev_name, "%s: mmitest get lux sensor %s failed\n");
  if (g_case_config.lux_dev_name[0] == '\0') lp_light_passed = 1;
  lux_state lux = {0, 0};
  while (lp_running) {
    struct input_event ev;
    if (read_input_event(nullptr, fds, 2, SENSOR_INPUT_WAIT_MS, &ev) >= 0 && ev.type == EV_ABS) {
      if (ev.code == ABS_MISC) {
        if (lux_reading_passes(&lux, ev.value)) lp_light_passed = 1;
        lp_lux = ev.value;
        lsensor_show();
      } else if (ev.code == ABS_DISTANCE) {
        lp_proximity_events++;
        lp_proximity = ev.value;
        lsensor_show();
      }
    }
    if (lp_light_passed && lp_proximity_events >= 2) {
      ui_push_result_key(RESULT_KEY_PASS);
      ui_set_style_colour(UI_STYLE_GREEN);
      ui_draw_text_line(lp_status_row + 2, 0, "Test Pass!");
      gr_flip();
      clock_sleep_ms(1000);
      break;
    }
  }
  for (int fd : fds) {
    if (fd >= 0) kdev_close(fd);
  }
  return nullptr;
}

}  // namespace

int lux_reading_passes(struct lux_state* state, int value) {
  if (value != state->last) state->changes++;
  state->last = value;
  return state->changes > 1;
}

int test_lsensor_start(void) {
  lp_proximity = 1;
  lp_proximity_events = 0;
  lp_lux = 0;
  lp_light_passed = 0;
  int64_t start = sensor_now_seconds();
  int row = sensor_start_screen("> Test Light&Proximity");
  row = ui_draw_text_line(row, 0, "mxc400x");
  row++;
  row = ui_draw_text_line(row, 0, "Light Distance Sensor Testing...");
  lp_status_row = row;
  lsensor_show();

  sensor_load();
  enable_sensor();
  ui_clear_key_queue();
  lp_running = 1;
  pthread_t reader;
  bool reading = sensor_start_thread(&reader, lsensor_thread, __func__);
  int result = ui_handle_button_keep_keys(nullptr, nullptr, nullptr);
  lp_running = 0;
  if (reading) pthread_join(reader, nullptr);
  disable_all_sensors();
  set_case_result(CASE_LIGHT_PROXIMITY, result);
  LOGD("%s: mmitest casetime lsensor is %ld s\n", __func__, (long)sensor_seconds_since(start));
  return result;
}
